/*
 * Asks for letters and finds the first entry whose name begins with them: NarrowSearch does the
 * asking and FindByPrefix goes through the entries in list order.
 */
#include "phonelist/narrow_search.h"

#include "core/text.h"
#include "screen/layout.h"

namespace vox {

int FindByPrefix(const PhoneList& list, const std::string& key) {
  const std::string& wanted = key;
  for (int i = 0; i < list.count(); ++i) {
    const std::string& name = list.entries[i].name;
    if (name.size() >= wanted.size() &&
        EqualsIgnoringCase(std::string_view(name).substr(0, wanted.size()), wanted))
      return i + 1;
  }
  // Positions start at 1, so 0 is free to mean no match.
  return 0;
}

std::optional<int> NarrowSearch(ScreenKit& kit, const PhoneList& list, std::string& lastSearch) {
  kit.SetWindowColour(attr::kWhiteOnRed);
  kit.SetInputStyle({.cursorAtStart = false, .replaceOnType = false});  // adds to the old text
  kit.PrintInWindow("  Type the letters to search for:   ", layout::kSearchPrompt.row,
                    layout::kSearchPrompt.col);
  std::string& text = lastSearch;
  // Enter or Esc: the text counts either way.
  kit.InputLine("", layout::kSearchField, {.prompt = attr::kWhiteOnRed, .field = attr::kWhiteOnRed},
                text, {});
  kit.CloseInputLine();
  // Must come before the search: an empty key begins every name, so FindByPrefix would answer 1
  // for any list with entries.
  if (text.empty()) return std::nullopt;
  kit.SetWindowColour(attr::kWhiteOnBlue);
  int found = FindByPrefix(list, text);
  if (found == 0) {
    kit.Beep();
    return std::nullopt;
  }
  return found;
}

}  // namespace vox
