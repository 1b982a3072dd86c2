/*
 * Builds D-Bus values as trees and reads them back. A value holds its type with a number, a text
 * or a list of inner values, depending on that type. The readers look through variants first and
 * answer a wrong type with an empty text, zero or null instead of failing, so callers can read a
 * reply without checking its shape. Signature derives the D-Bus type string from the tree.
 */
#include "bus/value.h"

namespace vox::bus {

namespace {

// AsText returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoText;

}  // namespace

Value Value::Bool(bool on) { return Integer(ValueType::Bool, on ? 1 : 0); }
Value Value::Int32(int32_t number) { return Integer(ValueType::Int32, number); }
Value Value::UInt32(uint32_t number) { return Integer(ValueType::UInt32, number); }

// Integers of each width, and Bool, share the one 64-bit field; neither type nor range is checked
// here.
Value Value::Integer(ValueType type, int64_t number) {
  Value value(type, "");
  value.integer_ = number;
  return value;
}

Value Value::Real(double number) {
  Value value(ValueType::Double, "");
  value.real_ = number;
  return value;
}

Value Value::Variant(Value inner) {
  Value value(ValueType::Variant, "");
  value.items_.push_back(std::move(inner));
  return value;
}

// An array's text_ holds its element signature, so that an empty array still knows its type.
Value Value::Array(std::string elementSignature, std::vector<Value> items) {
  Value value(ValueType::Array, std::move(elementSignature));
  value.items_ = std::move(items);
  return value;
}

Value Value::Struct(std::vector<Value> items) {
  Value value(ValueType::Struct, "");
  value.items_ = std::move(items);
  return value;
}

Value Value::Entry(Value key, Value item) {
  Value value(ValueType::DictEntry, "");
  value.items_.push_back(std::move(key));
  value.items_.push_back(std::move(item));
  return value;
}

Value Value::Properties(std::vector<std::pair<std::string, Value>> entries) {
  std::vector<Value> items;
  items.reserve(entries.size());
  for (auto& entry : entries) {
    // Each value is wrapped in a variant to match the "{sv}" below, which lets one array hold
    // properties of different types.
    items.push_back(Entry(Text(std::move(entry.first)), Variant(std::move(entry.second))));
  }
  return Array("{sv}", std::move(items));
}

// Goes down through nested variants to the first other value; an empty variant is returned as it
// is.
const Value& Value::Unwrapped() const {
  const Value* value = this;
  while (value->type_ == ValueType::Variant && !value->items_.empty()) value = &value->items_[0];
  return *value;
}

const std::string& Value::AsText() const {
  const Value& value = Unwrapped();
  switch (value.type_) {
    case ValueType::String:
    case ValueType::ObjectPath:
    case ValueType::Signature: return value.text_;
    default: return kNoText;
  }
}

int64_t Value::AsInteger() const {
  const Value& value = Unwrapped();
  switch (value.type_) {
    case ValueType::Byte:
    case ValueType::Bool:
    case ValueType::Int16:
    case ValueType::UInt16:
    case ValueType::Int32:
    case ValueType::UInt32:
    case ValueType::Int64:
    case ValueType::UInt64: return value.integer_;
    default: return 0;
  }
}

double Value::AsReal() const {
  const Value& value = Unwrapped();
  return value.type_ == ValueType::Double ? value.real_ : 0;
}

// The first matching entry wins. The pointer leads into this value's own tree, already past any
// variant, and must not be used once the tree is changed or gone.
const Value* Value::Find(std::string_view key) const {
  const Value& array = Unwrapped();
  if (array.type_ != ValueType::Array) return nullptr;
  for (const Value& entry : array.items_)
    if (entry.type_ == ValueType::DictEntry && entry.items_.size() == 2 &&
        entry.items_[0].AsText() == key)
      return &entry.items_[1].Unwrapped();
  return nullptr;
}

// An array relies on its stored text and not on its items, while a struct of a string and an Int32
// is put together as "(si)". A variant is just its own letter, whatever it holds.
std::string Value::Signature() const {
  switch (type_) {
    case ValueType::Array: return "a" + text_;
    case ValueType::Struct:
    case ValueType::DictEntry: {
      std::string inner;
      for (const Value& item : items_) inner += item.Signature();
      return type_ == ValueType::Struct ? "(" + inner + ")" : "{" + inner + "}";
    }
    default: return std::string(1, static_cast<char>(type_));
  }
}

}  // namespace vox::bus
