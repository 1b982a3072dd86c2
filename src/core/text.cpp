/*
 * Folds, compares, trims, splits and filters text byte by byte, without the locale and without
 * changing the input. Trimming takes only spaces, so tabs and line ends stay.
 */
#include "core/text.h"

namespace vox {

namespace {

char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string AsciiUpper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperChar(c);
  return result;
}

std::string AsciiLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LowerChar(c);
  return result;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Equal lengths keep b[i] in range in the loop below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerChar(a[i]) != LowerChar(b[i])) return false;
  return true;
}

std::string WithoutLeadingBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string WithoutTrailingBlanks(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string WithoutOuterBlanks(std::string_view text) {
  return WithoutLeadingBlanks(WithoutTrailingBlanks(text));
}

std::optional<CommandSplit> SplitAtCommandBreak(std::string_view text, size_t minStart,
                                                bool restNeeded) {
  size_t at = text.find(kCommandLineBreak);
  // Only the first break counts: one before minStart gives nothing, even if a later one would
  // qualify.
  if (at == std::string_view::npos || at < minStart) return std::nullopt;
  size_t restStart = at + kCommandLineBreak.size();
  // "ATZ^M" has restStart 5 and size 5, so it fails here; "ATZ^MATH" passes and splits into "ATZ"
  // and "ATH".
  if (restNeeded && restStart >= text.size()) return std::nullopt;
  return CommandSplit{std::string(text.substr(0, at)), std::string(text.substr(restStart))};
}

std::string PrintableOnly(std::string_view text) {
  std::string kept;
  // Bytes above 127 are dropped whether char is signed (below the blank) or unsigned (above "~").
  for (char c : text)
    if (c >= ' ' && c <= '~') kept += c;
  return kept;
}

}  // namespace vox
