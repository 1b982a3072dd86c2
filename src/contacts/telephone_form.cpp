#include "contacts/telephone_form.h"

#include "calls/number_composition.h"
#include "core/text.h"

namespace vox {
namespace {

bool HasMacroLetter(std::string_view text) {
  for (char c : text) {
    if (c >= 'A' && c <= 'J') return true;
  }
  return false;
}

// An extension written after the number ("555-0107 x12", "ext. 12"): where
// it begins, and its digits. Others read it only as the text " x12"; its
// digits glued to the number would dial another one.
struct Extension {
  size_t start = 0;
  std::string digits;
};
std::optional<Extension> FindExtension(std::string_view number) {
  size_t end = number.size();
  size_t digitsStart = end;
  while (digitsStart > 0 && number[digitsStart - 1] >= '0' && number[digitsStart - 1] <= '9')
    --digitsStart;
  if (digitsStart == end) return std::nullopt;
  size_t marker = digitsStart;
  while (marker > 0 && (number[marker - 1] == ' ' || number[marker - 1] == '.')) --marker;
  for (std::string_view word : {"extension", "ext", "x", "X"}) {
    if (marker < word.size() || number.substr(marker - word.size(), word.size()) != word) continue;
    const size_t start = marker - word.size();
    if (start == 0) return std::nullopt;
    return Extension{start, std::string(number.substr(digitsStart))};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> TelephoneForm(std::string_view listNumber, const Settings* settings) {
  std::string number(listNumber);
  if (HasMacroLetter(number)) {
    if (!settings) return std::nullopt;
    Settings macrosOnly = *settings;
    macrosOnly.options = DialOptions{};  // neither prefix nor calling card: the number alone
    ComposedNumber composed = ComposeNumber(number, macrosOnly);
    if (composed.macrosCutOff) return std::nullopt;
    number = composed.text;
  }
  const std::optional<Extension> extension = FindExtension(number);
  if (extension) number.resize(extension->start);
  std::string out;
  for (char c : number) {
    // Phones dial "p" as a pause and "w" as a wait; a comma or semicolon
    // would split the value for vCard readers that take it for text.
    if (c == '~' || c == ',') out += 'p';
    else if (c == '|') out += 'w';
    else if ((c >= '0' && c <= '9') || c == '*' || c == '#' || c == '(' || c == ')' || c == '-' ||
             c == ' ' || c == '+')
      out += c;
  }
  if (extension) out = WithoutTrailingBlanks(out) + " x" + extension->digits;
  return out;
}

}  // namespace vox
