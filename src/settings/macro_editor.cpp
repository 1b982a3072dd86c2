/*
 * Runs the full-screen form for the ten dialing macros. The screen is drawn once, then the form
 * edits a list of tidied copies, one per macro from A to J. F1 tidies the edited texts and writes
 * them back to the settings, while Esc restores the macros as they were on entry. Nothing is
 * written to a file here.
 */
#include "settings/macro_editor.h"

#include <array>
#include <cstdint>
#include <vector>

#include "core/text.h"
#include "screen/layout.h"

namespace vox {

namespace {

// Must agree with the number of entries in settings.macros: the fields and the writing back count
// to this, while the form's values are collected from the array itself.
constexpr int kMacroCount = 10;
constexpr int kMacroWidth = 70;
constexpr uint8_t kFieldColour = attr::kBlackOnGrey;
constexpr uint8_t kClickColour = attr::kWhiteOnRed;

constexpr std::array<const char*, 8> kDirections = {
    "DIRECTIONS:   You make a macro on the lines below by typing any of the",
    "following characters: ~#*()-0123456789ABCDEFGHIJ or T.   You determine",
    "the values of the letters A through J on the lines below.",
    "Briefly,  you fill in special codes, credit card numbers, etc.  on the",
    "lines below.  Use the letters on the side  (A through J)  in any phone",
    "number and the actual numbers and characters  that you enter here will",
    "be inserted in place of those letters (A through J).   Please refer to",
    "the owner's manual, or documentation,  for  more complete  directions.",
};

// The window row of each direction line: three, a blank row, then five.
constexpr int DirectionRow(int line) { return line < 3 ? 2 + line : 3 + line; }

char MacroLetter(int index) { return static_cast<char>('A' + index); }

// Without blanks at either end and in capitals, as a macro is shown and kept.
std::string TidyMacro(const std::string& macro) { return AsciiUpper(WithoutOuterBlanks(macro)); }

// Macro A in field 1 to macro J in field 10.
Form MacroFields() {
  Form form{.exitKeys = {Key::Esc, Key::F1}};
  for (int i = 0; i < kMacroCount; ++i) {
    // One row per macro, in step with the letters DrawEditor prints, so macro J lies nine rows
    // below macro A. Changing the spacing here means changing it there too.
    form.fields.push_back({.row = layout::kFirstMacroField.row + i,
                           .col = layout::kFirstMacroField.col,
                           .width = kMacroWidth,
                           .colour = kFieldColour,
                           .editColour = kFieldColour,
                           .clickColour = kClickColour,
                           .caseRule = CaseRule::Capitals,
                           .allowed = MacroAllowedCharacters(i)});
  }
  return form;
}

void DrawEditor(ScreenKit& kit) {
  kit.DropWindow(WindowSlot::Dialog);
  kit.OpenWindow(WindowSlot::Dialog,
                 {CentredTitle(" Make and Edit Macro(s) "), layout::kMacroEditor,
                  attr::kWhiteOnBlue, WindowStyle{.border = Border::Double}});
  // The eight lines take window rows 2 to 4 and 6 to 10. The letters then fill rows 12 to 21,
  // which leaves row 22 for the key line.
  for (int line = 0; line < static_cast<int>(kDirections.size()); ++line) {
    kit.PrintInWindow(kDirections[line], DirectionRow(line), 3);
  }
  for (int i = 0; i < kMacroCount; ++i)
    kit.PrintInWindow(std::string(1, MacroLetter(i)), 12 + i, 2);
  kit.PrintInWindow(" F1=save      ESC=abort ", 22, Centred{});
  kit.PlaceMouse(layout::kMacroEditorMouse);
  // Empties the slot but leaves the drawing on the screen. No window is current afterwards, so
  // later window printing would use screen coordinates.
  kit.DropWindow(WindowSlot::Dialog);
}

}  // namespace

std::string MacroAllowedCharacters(int index) {
  std::string allowed = "|~#*()-0123456789";
  for (int i = 0; i < kMacroCount; ++i) {
    // A macro may not name itself: for index 2 the letters are ABDEFGHIJ, without C. They are
    // capitals only, which fits the field's Capitals case rule.
    if (i != index) allowed += MacroLetter(i);
  }
  return allowed + "T";
}

DialogOutcome MacroEditor(ScreenKit& kit, Settings& settings) {
  kit.screen().Clear(attr::kWhiteOnBlack);
  DrawEditor(kit);

  // Must be copied before the loop below tidies the macros in place, so that Esc brings back the
  // exact texts, outer blanks and small letters included.
  const auto before = settings.macros;
  std::vector<std::string> values;
  // Stores the tidied macro in the settings and appends the same text to the form's values.
  for (std::string& macro : settings.macros) values.push_back(macro = TidyMacro(macro));
  kit.SetInputStyle({.cursorAtStart = true, .replaceOnType = false});
  int field = 1;
  if (kit.RunForm(MacroFields(), field, values) == Key::Esc) {
    // Thrown away in memory too, not only by the restart's reading of the
    // file: when that reading fails the configure dialog would save them.
    settings.macros = before;
    return DialogOutcome::Abandoned;
  }
  // Relies on values still holding ten entries in the order they were added, so that values[0]
  // goes back to macro A.
  for (int i = 0; i < kMacroCount; ++i) settings.macros[i] = TidyMacro(values[i]);
  return DialogOutcome::Accepted;
}

}  // namespace vox
