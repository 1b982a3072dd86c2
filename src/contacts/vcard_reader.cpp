#include "contacts/vcard_reader.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "contacts/contact_text.h"
#include "contacts/phone_label.h"
#include "core/text.h"
#include "platform/text/charset_conversion.h"

namespace vox {
namespace {

struct Property {
  std::string name;   // upper case, without its group
  std::string group;  // "item1" of "item1.TEL", upper case; often empty
  std::multimap<std::string, std::string> params;  // names upper case; bare 2.1 types under TYPE
  std::string value;                               // raw, still escaped
};

// A quoted-printable value, marked as 2.1 writers do: "ENCODING=QUOTED-PRINTABLE"
// or the bare "QUOTED-PRINTABLE".
bool IsQuotedPrintable(std::string_view line) {
  size_t colon = line.find(':');
  return AsciiUpper(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

struct LogicalLine {
  std::string text;
  int number;  // the file line it begins on, from 1
};

// A line without the byte order marks before it: files of one card each
// put into one keep each file's mark before its BEGIN:VCARD, which then
// began no card, and the cards after the first were lost.
std::string WithoutLeadingByteOrderMarks(const std::string& line) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  size_t start = 0;
  while (line.compare(start, kMark.size(), kMark) == 0) start += kMark.size();
  return line.substr(start);
}

// The logical lines: a line that starts with a blank or a tab continues the
// one before (folding); a quoted-printable value that ends in "=" goes on in
// the next line whatever it begins with (a soft line break).
std::vector<LogicalLine> LogicalLines(std::string_view text) {
  std::vector<LogicalLine> lines;
  int number = 0;
  for (const std::string& raw : SplitLines(text)) {
    const std::string line = WithoutLeadingByteOrderMarks(raw);
    ++number;
    std::string* last = lines.empty() ? nullptr : &lines.back().text;
    if (last && !last->empty() && last->back() == '=' && IsQuotedPrintable(*last)) {
      last->pop_back();
      *last += line;
    } else if (last && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
      *last += line.substr(1);
    } else {
      lines.push_back({line, number});
    }
  }
  return lines;
}

// Splits at separator where it is not inside double quotes.
std::vector<std::string> SplitOutsideQuotes(std::string_view text, char separator) {
  std::vector<std::string> pieces(1);
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == separator && !quoted) {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

std::optional<Property> ParseProperty(const std::string& line) {
  bool quoted = false;
  size_t colon = std::string::npos;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  if (colon == std::string::npos) return std::nullopt;
  std::vector<std::string> head = SplitOutsideQuotes(std::string_view(line).substr(0, colon), ';');
  Property property;
  property.name = AsciiUpper(Trimmed(head[0]));
  if (size_t dot = property.name.rfind('.'); dot != std::string::npos) {
    property.group = property.name.substr(0, dot);
    property.name.erase(0, dot + 1);
  }
  for (size_t i = 1; i < head.size(); ++i) {
    size_t equals = head[i].find('=');
    std::string key =
        equals == std::string::npos ? "TYPE" : AsciiUpper(Trimmed(head[i].substr(0, equals)));
    std::string values = equals == std::string::npos ? head[i] : head[i].substr(equals + 1);
    // A list of values, quoted or not: TYPE=work,voice and TYPE="work,voice".
    std::string unquoted;
    for (char c : values) {
      if (c != '"') unquoted += c;
    }
    for (const std::string& value : SplitAt(unquoted, ','))
      property.params.emplace(key, Trimmed(value));
  }
  property.value = line.substr(colon + 1);
  return property;
}

std::optional<std::string> Param(const Property& property, const std::string& key) {
  auto it = property.params.find(key);
  if (it == property.params.end()) return std::nullopt;
  return it->second;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DecodeQuotedPrintable(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '=' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else if (text[i] == '=' && i + 1 == text.size()) {
      // A soft line break with nothing after it.
    } else {
      out += text[i];
    }
  }
  return out;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Base64 with blanks and line breaks skipped; decoding stops at "=".
std::string DecodeBase64(std::string_view text) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    int value = Base64Value(c);
    if (value < 0) continue;
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

bool HasParamValue(const Property& property, const std::string& key, std::string_view value) {
  auto [first, last] = property.params.equal_range(key);
  for (auto it = first; it != last; ++it) {
    if (EqualsIgnoringCase(it->second, value)) return true;
  }
  return false;
}

// The value's bytes as UTF-8 text, still escaped: quoted-printable and
// base64 decoded (also marked by the bare word, as 2.1 allows), a CHARSET
// other than UTF-8 converted, and bytes without one that are not UTF-8 read
// as Windows-1252 (what old phones write).
std::string DecodedValue(const Property& property) {
  std::string value = property.value;
  if (HasParamValue(property, "ENCODING", "QUOTED-PRINTABLE") ||
      HasParamValue(property, "TYPE", "QUOTED-PRINTABLE")) {
    value = DecodeQuotedPrintable(value);
  } else if (HasParamValue(property, "ENCODING", "BASE64") ||
             HasParamValue(property, "ENCODING", "B") ||
             HasParamValue(property, "TYPE", "BASE64")) {
    value = DecodeBase64(value);
  }
  std::optional<std::string> charset = Param(property, "CHARSET");
  if (charset && !EqualsIgnoringCase(*charset, "UTF-8")) {
    if (std::optional<std::string> converted = ConvertToUtf8(value, *charset)) value = *converted;
  } else if (!charset && !IsValidUtf8(value)) {
    if (std::optional<std::string> converted = ConvertToUtf8(value, "WINDOWS-1252"))
      value = *converted;
  }
  return value;
}

// A text value without its backslash escapes ("\n" a line break, "\,", "\;",
// "\\").
std::string Unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char next = text[++i];
    out += (next == 'n' || next == 'N') ? '\n' : next;
  }
  return out;
}

// Splits a structured value (N) at its unescaped ";".
std::vector<std::string> Components(std::string_view text) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      parts.back() += text.substr(i, 2);
      ++i;
    } else if (text[i] == ';') {
      parts.emplace_back();
    } else {
      parts.back() += text[i];
    }
  }
  for (std::string& part : parts) part = Trimmed(Unescaped(part));
  return parts;
}

// "Given Additional Family" from N (family; given; additional; prefixes;
// suffixes), prefixes and suffixes left out.
std::string NameFromParts(std::string_view value) {
  std::vector<std::string> parts = Components(value);
  parts.resize(3);
  std::string name;
  for (const std::string& part : {parts[1], parts[2], parts[0]}) {
    if (part.empty()) continue;
    name += (name.empty() ? "" : " ") + part;
  }
  return name;
}

// The telephone types of a TEL line as one text: "mobile", "work fax";
// "voice", "pref" and the like say nothing to tell numbers apart.
std::string PhoneType(const Property& property) {
  static const std::map<std::string, std::string> kNames = {
      {"CELL", "mobile"},  {"MOBILE", "mobile"}, {"IPHONE", "mobile"},       {"HOME", "home"},
      {"WORK", "work"},    {"FAX", "fax"},       {"PAGER", "pager"},         {"MAIN", "main"},
      {"CAR", "car"},      {"OTHER", "other"},   {"TEXTPHONE", "textphone"}, {"VIDEO", "video"},
      {"MSG", "messages"}, {"BBS", "bbs"},       {"MODEM", "modem"},         {"ISDN", "isdn"}};
  std::string type;
  auto [first, last] = property.params.equal_range("TYPE");
  for (auto it = first; it != last; ++it) {
    auto name = kNames.find(AsciiUpper(it->second));
    if (name == kNames.end() || type.find(name->second) != std::string::npos) continue;
    type += (type.empty() ? "" : " ") + name->second;
  }
  return type;
}

struct CardBuilder {
  Contact contact;
  std::string formattedName, structuredName, organisation, nickname;
  std::vector<std::string> phoneGroups;       // the group of each of contact.phones
  std::map<std::string, std::string> labels;  // X-ABLABEL by group

  void Take(const Property& property) {
    const std::string& name = property.name;
    // Only what is used is decoded (not a photo's base64).
    static constexpr std::string_view kUsed[] = {"FN",
                                                 "N",
                                                 "ORG",
                                                 "NICKNAME",
                                                 "NOTE",
                                                 "TEL",
                                                 "X-ABLABEL",
                                                 "X-VOXTREL-NUMBER",
                                                 "X-VOXTREL-CALLS"};
    if (std::find(std::begin(kUsed), std::end(kUsed), name) == std::end(kUsed)) return;
    const std::string value = DecodedValue(property);
    if (name == "FN") formattedName = Trimmed(Unescaped(value));
    else if (name == "N") structuredName = NameFromParts(value);
    else if (name == "ORG") organisation = Components(value)[0];
    else if (name == "NICKNAME") nickname = Trimmed(Unescaped(value));
    else if (name == "NOTE") contact.note += (contact.note.empty() ? "" : " ") + Unescaped(value);
    else if (name == "TEL")
      AddPhone({Trimmed(Unescaped(value)), PhoneType(property)}, property.group);
    else if (name == "X-ABLABEL" && !property.group.empty())
      labels[property.group] = Trimmed(Unescaped(value));
    else if (name == "X-VOXTREL-NUMBER") contact.listNumber = Unescaped(value);
    else if (name == "X-VOXTREL-CALLS") contact.calls = std::atoi(value.c_str());
  }

  void AddPhone(const ContactPhone& phone, const std::string& group) {
    if (phone.number.empty()) return;
    contact.phones.push_back(phone);
    phoneGroups.push_back(group);
  }

  Contact Finish() {
    // A number of the address book's kind (iPhone's "item1.TEL" with its
    // "item1.X-ABLabel", before or after it) has its label as its type.
    for (size_t i = 0; i < contact.phones.size(); ++i) {
      auto label = labels.find(phoneGroups[i]);
      if (contact.phones[i].type.empty() && label != labels.end())
        contact.phones[i].type = PhoneLabelType(label->second);
    }
    for (const std::string* name : {&formattedName, &structuredName, &organisation, &nickname}) {
      if (!name->empty()) {
        contact.name = *name;
        break;
      }
    }
    return contact;
  }
};

}  // namespace

std::vector<Contact> ReadVCards(std::string_view text) {
  std::vector<Contact> contacts;
  std::optional<CardBuilder> card;
  int cardLine = 0;
  int nesting = 0;            // a vCard inside a vCard (an AGENT) is not a contact of its own
  bool agentFollows = false;  // 2.1's "AGENT:" line, its card on the lines after it
  auto finish = [&](bool closed) {
    if (!card) return;
    contacts.push_back(card->Finish());
    if (!closed) contacts.back().unclosedCardLine = cardLine;
    card.reset();
  };
  for (const LogicalLine& line : LogicalLines(text)) {
    std::optional<Property> property = ParseProperty(line.text);
    if (!property) continue;
    const std::string value = AsciiUpper(Trimmed(property->value));
    const bool wasAgent = std::exchange(agentFollows, false);
    if (property->name == "BEGIN" && value == "VCARD") {
      if (nesting == 1 && !wasAgent) {
        // The card before was cut off: what it holds is kept, and this one
        // starts afresh.
        finish(false);
        nesting = 0;
      }
      if (nesting++ == 0) {
        card.emplace();
        cardLine = line.number;
      }
    } else if (value == "BEGIN:VCARD") {
      ++nesting;  // a card that starts as a property's value (2.1's AGENT)
    } else if (property->name == "END" && value == "VCARD") {
      if (nesting > 0 && --nesting == 0) finish(true);
    } else if (card && nesting == 1) {
      agentFollows = property->name == "AGENT" && value.empty();
      card->Take(*property);
    }
  }
  finish(false);
  return contacts;
}

}  // namespace vox
