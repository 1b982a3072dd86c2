/*
 * Recognizes and reads INI-like address book text, line by line. LooksLikeAbook decides from the
 * first telling lines, while ReadAbookContacts goes through the whole text, gathering each
 * section's fields in a Section and turning it into a Contact when the next header or the end
 * comes. Both trim lines and find headers with SectionName.
 */
#include "contacts/abook_reader.h"

#include <cctype>
#include <map>
#include <optional>
#include <string>

#include "contacts/contact_text.h"
#include "core/text.h"

namespace vox {
namespace {

// The section name of a "[name]" line.
std::optional<std::string> SectionName(const std::string& line) {
  // The length test keeps a lone "[" from being taken for a header and the substr length from
  // wrapping below zero.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return AsciiLower(Trimmed(line.substr(1, line.size() - 2)));
}

bool IsNumber(const std::string& text) {
  // Without this an empty name, from "[]", would pass as a number.
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The telephone keys and the types they stand for.
std::optional<std::string> PhoneTypeOfKey(const std::string& key) {
  static const std::map<std::string, std::string> kTypes = {
      {"phone", "home"}, {"workphone", "work"}, {"mobile", "mobile"}, {"fax", "fax"}};
  auto it = kTypes.find(key);
  if (it == kTypes.end()) return std::nullopt;
  return it->second;
}

// A "key=value" line of a section.
struct Field {
  std::string key;
  std::string value;
};

// One contact being gathered. The nick is held apart because it may come before or after the name,
// so only Finish can tell whether it is needed.
struct Section {
  Contact contact;
  std::string nick;
  Contact Finish() {
    if (contact.name.empty()) contact.name = nick;
    return contact;
  }
  void Take(const Field& field) {
    const std::string& value = field.value;
    if (field.key == "name") contact.name = value;
    else if (field.key == "nick") nick = value;
    else if (field.key == "notes") contact.note = value;
    else if (std::optional<std::string> type = PhoneTypeOfKey(field.key)) {
      // An empty value, as in "fax=", adds no telephone number.
      if (!value.empty()) contact.phones.push_back({value, *type});
    }
  }
};

}  // namespace

bool LooksLikeAbook(std::string_view text) {
  bool inNumberedSection = false;
  for (const std::string& raw : SplitLines(text)) {
    const std::string line = Trimmed(raw);
    if (line.empty()) continue;
    if (StartsWithIgnoringCase(line, "# abook addressbook file")) return true;
    if (line[0] == '#') continue;
    if (std::optional<std::string> section = SectionName(line)) {
      if (*section == "format") return true;
      inNumberedSection = IsNumber(*section);
      // A first section that is neither format nor a number, such as "[general]", settles it: this
      // is some other INI file.
      if (!inNumberedSection) return false;
      continue;
    }
    // The first line that is neither comment nor section decides.
    return inNumberedSection && line.find('=') != std::string::npos;
  }
  // Reached when the text holds nothing but blank lines, comments and numbered headers.
  return false;
}

std::vector<Contact> ReadAbookContacts(std::string_view text) {
  std::vector<Contact> contacts;
  std::optional<Section> section;
  // Stores the open section, if there is one; before the first header and after [format] there is
  // none.
  auto finish = [&] {
    if (section) contacts.push_back(section->Finish());
    section.reset();
  };
  for (const std::string& raw : SplitLines(text)) {
    const std::string line = Trimmed(raw);
    if (line.empty() || line[0] == '#') continue;
    if (std::optional<std::string> name = SectionName(line)) {
      finish();
      // With no section open, the lines under [format] are dropped below. Any other header opens a
      // contact, numbered or not.
      if (*name != "format") section.emplace();
      continue;
    }
    size_t equals = line.find('=');
    if (!section || equals == std::string::npos) continue;
    // Split at the first '=', so "notes=a=b" keeps "a=b" as its value.
    section->Take({.key = AsciiLower(Trimmed(line.substr(0, equals))),
                   .value = Trimmed(line.substr(equals + 1))});
  }
  finish();
  return contacts;
}

}  // namespace vox
