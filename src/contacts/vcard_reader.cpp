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

// No card's line is longer, its photo included; a longer one is cut there
// (and a value of it that is used, refused), so one endless line cannot take
// the memory of many.
constexpr size_t kMostLineBytes = 16 << 20;

struct LogicalLine {
  std::string text;
  int number;        // the file line it begins on, from 1
  bool cut = false;  // it went on past kMostLineBytes
};

// Adds more to a logical line, up to the limit.
void Continue(LogicalLine& line, std::string_view more) {
  if (line.text.size() + more.size() > kMostLineBytes) {
    line.cut = true;
    more = more.substr(0, kMostLineBytes - std::min(kMostLineBytes, line.text.size()));
  }
  line.text += more;
}

// A line without the byte order marks before it: files of one card each
// put into one keep each file's mark before its BEGIN:VCARD, which then
// began no card, and the cards after the first were lost.
std::string_view WithoutLeadingByteOrderMarks(std::string_view line) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  while (line.starts_with(kMark)) line.remove_prefix(kMark.size());
  return line;
}

// The logical lines, one at a time: a line that starts with a blank or a
// tab continues the one before (folding); a quoted-printable value that
// ends in "=" goes on in the next line whatever it begins with (a soft line
// break). Only the line being put together is held.
class LogicalLines {
 public:
  explicit LogicalLines(std::string_view text) : lines_(text) {}

  bool Next(LogicalLine& out) {
    for (std::string_view raw; lines_.Next(raw);) {
      const std::string_view line = WithoutLeadingByteOrderMarks(raw);
      ++number_;
      if (pending_ && !pending_->text.empty() && pending_->text.back() == '=' &&
          IsQuotedPrintable(pending_->text)) {
        pending_->text.pop_back();
        Continue(*pending_, line);
      } else if (pending_ && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
        Continue(*pending_, line.substr(1));
      } else {
        const bool had = pending_.has_value();
        if (had) out = std::move(*pending_);
        pending_ = LogicalLine{"", number_};
        Continue(*pending_, line);
        if (had) return true;
      }
    }
    if (!pending_) return false;
    out = std::move(*pending_);
    pending_.reset();
    return true;
  }

 private:
  LineViews lines_;
  std::optional<LogicalLine> pending_;
  int number_ = 0;
};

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
  std::string nameAsWritten;                  // FN with its leading blanks, for a list's own card
  std::vector<std::string> phoneGroups;       // the group of each of contact.phones
  std::map<std::string, std::string> labels;  // X-ABLABEL by group

  // What a used value may be at most: longer, it is refused (and said),
  // not decoded: a 100 MB "number" would cost many times that.
  static size_t MostValueBytes(std::string_view name) { return name == "NOTE" ? 65536 : 4096; }

  void Take(const Property& property, bool cut) {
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
                                                 "X-VOXTREL-CALLS",
                                                 "UID"};
    if (std::find(std::begin(kUsed), std::end(kUsed), name) == std::end(kUsed)) return;
    if (cut || property.value.size() > MostValueBytes(name)) {
      contact.refusedValues.push_back({name, MostValueBytes(name)});
      return;
    }
    const std::string value = DecodedValue(property);
    if (name == "FN") {
      nameAsWritten = WithoutTrailingBlanks(Unescaped(value));
      formattedName = Trimmed(nameAsWritten);
    } else if (name == "N") structuredName = NameFromParts(value);
    else if (name == "ORG") organisation = Components(value)[0];
    else if (name == "NICKNAME") nickname = Trimmed(Unescaped(value));
    else if (name == "NOTE") contact.note += (contact.note.empty() ? "" : " ") + Unescaped(value);
    else if (name == "TEL")
      AddPhone({Trimmed(Unescaped(value)), PhoneType(property)}, property.group);
    else if (name == "X-ABLABEL" && !property.group.empty())
      labels[property.group] = Trimmed(Unescaped(value));
    else if (name == "X-VOXTREL-NUMBER") contact.listNumber = Unescaped(value);
    else if (name == "X-VOXTREL-CALLS") contact.calls = std::atoi(value.c_str());
    else if (name == "UID") contact.uid = Trimmed(Unescaped(value));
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
    // A card of a list's own export (it has the list's call count) gives
    // the entry back as the list held it: its name exactly, an empty one
    // too, and an empty number.
    if (contact.calls) {
      contact.name = nameAsWritten;
      if (!contact.listNumber && contact.phones.empty()) contact.listNumber = "";
    }
    return contact;
  }
};

}  // namespace

namespace {

// The cards begun and not yet ended, the outermost first. A card that ends
// inside another may be held by it (an agent, a group's member) or be a
// card of its own that follows one cut off; which of them it was shows
// only later: a property or the END of the card around it says it was
// held, the end of the file with the card around it still open says the
// card around it was cut off.
class CardStack {
 public:
  explicit CardStack(std::vector<Contact>& contacts) : contacts_(contacts) {}

  void Begin(int line) {
    if (frames_.size() == kDeepest) Unwind();  // no book nests so deep: cut-off cards
    frames_.push_back({CardBuilder{}, line, {}});
  }

  void End() {
    if (frames_.empty()) return;
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    Contact card = frame.builder.Finish();
    if (frames_.empty()) {
      contacts_.push_back(std::move(card));
    } else {
      frames_.back().endedInside.push_back(std::move(card));
    }
  }

  void Take(const Property& property, bool cut) {
    if (frames_.empty()) return;
    Frame& top = frames_.back();
    top.endedInside.clear();  // the cards ended inside it were its own
    top.builder.Take(property, cut);
  }

  // The end of the file: every card still open was cut off, and the cards
  // that ended inside one are contacts of their own.
  void Unwind() {
    for (Frame& frame : frames_) {
      contacts_.push_back(frame.builder.Finish());
      contacts_.back().unclosedCardLine = frame.line;
      for (Contact& card : frame.endedInside) contacts_.push_back(std::move(card));
    }
    frames_.clear();
  }

 private:
  static constexpr size_t kDeepest = 8;
  struct Frame {
    CardBuilder builder;
    int line;
    std::vector<Contact> endedInside;
  };
  std::vector<Contact>& contacts_;
  std::vector<Frame> frames_;
};

}  // namespace

std::vector<Contact> ReadVCards(std::string_view text) {
  std::vector<Contact> contacts;
  CardStack cards(contacts);
  LogicalLines lines(text);
  for (LogicalLine line; contacts.size() <= kMostCardsInAFile && lines.Next(line);) {
    std::optional<Property> property = ParseProperty(line.text);
    if (!property) continue;
    // Only a short value can be a card's begin or end.
    constexpr size_t kLongestMark = 32;
    const std::string value =
        property->value.size() <= kLongestMark ? AsciiUpper(Trimmed(property->value)) : "";
    // 2.1's "AGENT:BEGIN:VCARD" starts a card as a property's value.
    if ((property->name == "BEGIN" && value == "VCARD") || value == "BEGIN:VCARD") {
      cards.Begin(line.number);
    } else if (property->name == "END" && value == "VCARD") {
      cards.End();
    } else {
      cards.Take(*property, line.cut);
    }
  }
  cards.Unwind();
  if (contacts.size() > kMostCardsInAFile + 1) contacts.resize(kMostCardsInAFile + 1);
  return contacts;
}

}  // namespace vox
