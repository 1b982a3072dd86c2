#pragma once
// One D-Bus value of any type (a string, a number, an array, a struct, a
// dictionary entry, a variant), as read from a message or to be sent in one.
// The services' replies and signals are trees of these; the clients pick
// what they need by key and type rather than by a generated binding.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vox::bus {

enum class ValueType : char {
  Byte = 'y',
  Bool = 'b',
  Int16 = 'n',
  UInt16 = 'q',
  Int32 = 'i',
  UInt32 = 'u',
  Int64 = 'x',
  UInt64 = 't',
  Double = 'd',
  String = 's',
  ObjectPath = 'o',
  Signature = 'g',
  Array = 'a',
  Struct = 'r',
  DictEntry = 'e',
  Variant = 'v',
};

class Value {
 public:
  Value() = default;
  static Value Text(std::string text) { return Value(ValueType::String, std::move(text)); }
  static Value Path(std::string path) { return Value(ValueType::ObjectPath, std::move(path)); }
  static Value Bool(bool on);
  static Value Int32(int32_t number);
  static Value UInt32(uint32_t number);
  // A number of a basic integer type (what a message held).
  static Value Integer(ValueType type, int64_t number);
  static Value Real(double number);
  static Value Variant(Value inner);
  // An array whose elements have elementSignature (needed when it is empty).
  static Value Array(std::string elementSignature, std::vector<Value> items);
  static Value Struct(std::vector<Value> items);
  static Value Entry(Value key, Value item);
  // The a{sv} dictionary most services take and give as properties.
  static Value Properties(std::vector<std::pair<std::string, Value>> entries);
  // A basic value of a text type (s, o, g) as a message held it.
  static Value OfText(ValueType type, std::string text) { return Value(type, std::move(text)); }

  ValueType type() const { return type_; }
  // The value through any variants around it.
  const Value& Unwrapped() const;
  // A text or path ("" for other types).
  const std::string& AsText() const;
  // Any integer type or a bool (0 for other types).
  int64_t AsInteger() const;
  bool AsBool() const { return AsInteger() != 0; }
  // A double (0 for other types).
  double AsReal() const;
  // An array's elements, a struct's or an entry's members, a variant's one value.
  const std::vector<Value>& Items() const { return items_; }
  // In an array of entries keyed by text (a{sv}, a{sa{sv}}): the value of
  // key, variants unwrapped; nullptr when there is none.
  const Value* Find(std::string_view key) const;
  std::string Signature() const;
  // Only for an array: its element signature.
  const std::string& ElementSignature() const { return text_; }

 private:
  Value(ValueType type, std::string text) : type_(type), text_(std::move(text)) {}

  ValueType type_ = ValueType::Struct;
  std::string text_;  // a text's content; an array's element signature
  int64_t integer_ = 0;
  double real_ = 0;
  std::vector<Value> items_;
};

}  // namespace vox::bus
