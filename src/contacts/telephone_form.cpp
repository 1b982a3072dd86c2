#include "contacts/telephone_form.h"

#include "calls/number_composition.h"

namespace vox {
namespace {

bool HasMacroLetter(std::string_view text) {
  for (char c : text) {
    if (c >= 'A' && c <= 'J') return true;
  }
  return false;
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
  std::string out;
  for (char c : number) {
    // Phones dial "p" as a pause and "w" as a wait; a comma or semicolon
    // would split the value for vCard readers that take it for text.
    if (c == '~' || c == ',') out += 'p';
    else if (c == '|') out += 'w';
    else if ((c >= '0' && c <= '9') || c == '*' || c == '#' || c == '(' || c == ')' || c == '-' ||
             c == ' ')
      out += c;
  }
  return out;
}

}  // namespace vox
