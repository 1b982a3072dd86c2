#include "contacts/dial_number.h"

#include <cctype>
#include <optional>

#include "contacts/contact_text.h"
#include "core/text.h"

namespace vox {
namespace {

constexpr std::string_view kNumberCharacters = "|~#*()-0123456789ABCDEFGHIJT";
constexpr std::string_view kKeptAsWritten = "0123456789*#()-~|";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The digit a telephone keypad puts the letter on.
char KeypadDigit(char letter) {
  static constexpr std::string_view kKeys = "22233344455566677778889999";
  return kKeys[static_cast<size_t>(std::toupper(static_cast<unsigned char>(letter)) - 'A')];
}

struct Split {
  std::string main;
  std::string extension;  // digits only
};

// A "tel:" URI's number and its ";ext=" parameter; the other parameters
// (phone-context, isub) say nothing a dialer can use.
Split SplitTelUri(std::string_view uri) {
  std::vector<std::string> parts = SplitAt(uri, ';');
  Split split{parts[0], ""};
  for (size_t i = 1; i < parts.size(); ++i) {
    if (StartsWithIgnoringCase(parts[i], "ext=")) split.extension = parts[i].substr(4);
  }
  return split;
}

// "555-0100 x12", "555-0100x12", "555-0100 ext. 12", "555 0100 extension 12":
// a marker after a digit, blank or ")", then only digits (and blanks).
std::optional<Split> SplitExtension(std::string_view text) {
  std::string lower = AsciiLower(text);
  size_t end = lower.size();
  while (end > 0 && lower[end - 1] == ' ') --end;
  size_t digits = end;
  while (digits > 0 && IsDigit(lower[digits - 1])) --digits;
  if (digits == end) return std::nullopt;
  size_t marker = digits;
  while (marker > 0 && (lower[marker - 1] == ' ' || lower[marker - 1] == '.' || lower[marker - 1] == ':'))
    --marker;
  for (std::string_view word : {"extension", "ext", "x"}) {
    if (marker < word.size() || lower.compare(marker - word.size(), word.size(), word) != 0) continue;
    size_t start = marker - word.size();
    if (start == 0) return std::nullopt;
    char before = lower[start - 1];
    if (!IsDigit(before) && before != ' ' && before != ')') continue;
    return Split{std::string(text.substr(0, start)), std::string(text.substr(digits, end - digits))};
  }
  return std::nullopt;
}

// "-" runs made one, none at the ends.
std::string TidyDashes(const std::string& number) {
  std::string out;
  for (char c : number) {
    if (c == '-' && (out.empty() || out.back() == '-')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

bool HasDigit(std::string_view text) {
  for (char c : text) {
    if (IsDigit(c)) return true;
  }
  return false;
}

// The blanks and dashes word processors and phones put in numbers (no-break
// space, narrow no-break space, the Unicode hyphens and dashes) as their
// plain forms.
std::string WithPlainSeparators(std::string_view text) {
  static const std::pair<std::string_view, char> kForms[] = {
      {"\xC2\xA0", ' '},     {"\xE2\x80\xAF", ' '}, {"\xE2\x80\x89", ' '}, {"\xE2\x80\x90", '-'},
      {"\xE2\x80\x91", '-'}, {"\xE2\x80\x92", '-'}, {"\xE2\x80\x93", '-'}, {"\xE2\x88\x92", '-'}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [form, plain] : kForms) {
      if (text.substr(i, form.size()) != form) continue;
      out += plain;
      i += form.size();
      replaced = true;
      break;
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

}  // namespace

DialNumber ToDialNumber(std::string_view written, std::string_view intlPrefix) {
  std::string text = Trimmed(WithPlainSeparators(written));
  Split split{text, ""};
  if (StartsWithIgnoringCase(text, "tel:")) {
    split = SplitTelUri(std::string_view(text).substr(4));
  } else if (std::optional<Split> extension = SplitExtension(text)) {
    split = *extension;
  }
  std::string main = Trimmed(split.main);
  DialNumber result;
  std::string number;
  size_t start = 0;
  if (!main.empty() && main[0] == '+') {
    number += intlPrefix;
    start = 1;
  }
  for (size_t i = start; i < main.size(); ++i) {
    const char c = main[i];
    if (kKeptAsWritten.find(c) != std::string_view::npos) {
      number += c;
    } else if (c == ' ' || c == '.' || c == '/' || c == '\t') {
      number += '-';
    } else if (IsLetter(c)) {
      number += KeypadDigit(c);
    } else if (c == ',') {
      number += '~';
    } else if (c == ';') {
      number += '|';
    } else {
      result.dropped += c;
    }
  }
  number = TidyDashes(number);
  if (!split.extension.empty()) {
    DialNumber extension = ToDialNumber(split.extension, intlPrefix);
    number += "~" + extension.number;
    result.dropped += extension.dropped;
  }
  if (HasDigit(number)) result.number = number;
  return result;
}

DialNumber AsListNumber(std::string_view written) {
  DialNumber result;
  for (char c : WithoutOuterBlanks(written)) {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (kNumberCharacters.find(upper) != std::string_view::npos) {
      result.number += upper;
    } else {
      result.dropped += c;
    }
  }
  return result;
}

std::string AsTelephoneNumber(std::string_view listNumber) {
  std::string out;
  for (char c : listNumber) {
    if (c == '~') {
      out += ',';
    } else if (c == '|') {
      out += ';';
    } else if (kKeptAsWritten.find(c) != std::string_view::npos) {
      out += c;
    }
  }
  return out;
}

}  // namespace vox
