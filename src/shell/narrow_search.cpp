/*
 * Asks for some letters and moves the highlight to the first entry whose name begins with them,
 * leaving it where it was and raising the cancel flag when the text is empty or nothing matches.
 */
#include "shell/narrow_search.h"

#include "core/text.h"

namespace vox {

int FindByPrefix(const PhoneList& list, const std::string& key) {
  const std::string& wanted = key;
  for (int i = 0; i < list.count(); ++i) {
    const std::string& name = list.entries[i].name;
    // The length test drops names shorter than the key: for "smi", "Sm" is passed over and "Smith"
    // matches. An empty key would match entry 1, so NarrowSearch turns it away first.
    if (name.size() >= wanted.size() && EqualsIgnoringCase(std::string_view(name).substr(0, wanted.size()), wanted))
      return i + 1;
  }
  return 0;
}

void NarrowSearch(Program& program) {
  ScreenKit& kit = program.kit;
  program.state.cancelFlag = false;
  kit.SetInputKeys("", "");
  kit.SetWindowColour(attr::kWhiteOnRed);
  kit.SetInputStyle(false, false, true);  // cursor after the old text, typing adds to it
  kit.PrintInWindow("  Type the letters to search for:   ", 9, 2);
  // A reference to the stored text, so what is typed stays for the next search even when nothing
  // matches.
  std::string& text = program.main.lastSearch;
  kit.InputLine("", "A", 21, 4, 36, attr::kWhiteOnRed, attr::kWhiteOnRed, text);  // Enter or Esc: the text counts either way
  kit.CloseInputLine();
  if (text.empty()) {
    program.state.cancelFlag = true;
    return;
  }
  kit.SetWindowColour(attr::kWhiteOnBlue);
  int found = FindByPrefix(program.list, text);
  if (found == 0) {
    program.state.cancelFlag = true;
    kit.Beep();
    return;
  }
  program.main.highlighted = found;
}

}  // namespace vox
