/*
 * Byte-wise text helpers for the contact readers. They can work on UTF-8 without decoding it,
 * because the bytes of a multibyte character are never ASCII ones. OnOneLine is built from
 * SplitLines and Trimmed. LineViews alone keeps state, the text not yet handed out, and its views
 * last only as long as the caller's text.
 */
#include "contacts/contact_text.h"

#include "core/text.h"

namespace vox {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Trimmed(std::string_view text) {
  size_t first = 0;
  // last is one past the end; in text of blanks alone first meets it, and the result is empty.
  size_t last = text.size();
  while (first < last && IsSpace(text[first])) ++first;
  while (last > first && IsSpace(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // CR LF is one ending: without this skip "a\r\nb" would give an empty line between "a" and
    // "b".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A closing line break starts no further line: "a\n" gives one line, empty text none.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

bool LineViews::Next(std::string_view& line) {
  if (rest_.empty()) return false;
  const size_t end = rest_.find_first_of("\r\n");
  line = rest_.substr(0, end);
  if (end == std::string_view::npos) {
    rest_ = {};
  } else {
    // For "a\r\nb" end is 1 and three bytes go, leaving "b"; a CR alone takes one.
    const bool pair = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
    rest_.remove_prefix(end + (pair ? 2 : 1));
  }
  return true;
}

std::string OnOneLine(std::string_view text) {
  std::string out;
  for (const std::string& line : SplitLines(text)) {
    std::string piece = Trimmed(line);
    // Empty lines are passed over, or they would leave two blanks in a row.
    if (piece.empty()) continue;
    if (!out.empty()) out += ' ';
    out += piece;
  }
  for (char& c : out) {
    if (c == '\t') c = ' ';
  }
  return out;
}

std::string WithoutControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // In UTF-8 the C1 controls are C2 followed by 80 to 9F; C2 A0 and above are printable text and
    // stay.
    const bool c1 = c == 0xC2 && i + 1 < utf8.size() &&
                    static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
    if (c1) ++i;  // U+0080 to U+009F: two bytes, one "?"
    // Line breaks and tabs become "?" too, so text of several lines goes through OnOneLine first.
    out += c < 0x20 || c == 0x7F || c1 ? '?' : static_cast<char>(c);
  }
  return out;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string WithoutInvisibleMarks(std::string_view utf8) {
  static constexpr std::string_view kMarks[] = {
      "\xC2\xAD",                                      // soft hyphen
      "\xD8\x9C",                                      // Arabic letter mark
      "\xE2\x80\x8B", "\xE2\x80\x8C", "\xE2\x80\x8D",  // zero-width space, (non-)joiner
      "\xE2\x80\x8E", "\xE2\x80\x8F",                  // left-to-right, right-to-left mark
      "\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE",  // embeddings
      "\xE2\x81\xA0",                                                  // word joiner
      "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9",  // isolates
      "\xEF\xBB\xBF"};                                                 // byte order mark
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    bool mark = false;
    for (std::string_view form : kMarks) {
      // Near the end substr gives fewer bytes, which then equal no mark.
      if (utf8.substr(i, form.size()) != form) continue;
      i += form.size();
      mark = true;
      break;
    }
    if (!mark) out += utf8[i++];
  }
  return out;
}

std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    // "a,,b" split at "," gives "a", "" and "b". Empty text gives one empty piece, so the result
    // always has a first element.
    size_t at = text.find(separator, start);
    pieces.emplace_back(
        text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return pieces;
    start = at + 1;
  }
}

}  // namespace vox
