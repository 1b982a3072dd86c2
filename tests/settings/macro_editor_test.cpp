/*
 * Runs the macro editor with scripted keys on an in-memory machine and checks its screen, its
 * beeps, the ten macros in memory and the saved file. As with other scripted dialogs, keys are
 * queued first, and a script that ends before F1 or Esc throws ScriptEnded with the screen left
 * for inspection. Characters are filtered and capitalised as they are typed, while text already in
 * the macros is trimmed and capitalised on its way through the editor. F1 hands the result to the
 * settings, and Esc leaves them alone.
 */
#include "settings/macro_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_devices.h"
#include "support/keys.h"
#include "support/temp_dir.h"

namespace vox {
namespace {

namespace key = test::key;

// Each test has its own machine, settings and temporary directory. Settings are saved only after
// an accepted run, so an empty directory means that nothing was accepted.
class MacroEditorTest : public ::testing::Test {
 protected:
  // Runs the editor and saves what it accepted, as the program does.
  DialogOutcome Run() {
    DialogOutcome outcome = MacroEditor(kit, settings);
    if (outcome == DialogOutcome::Accepted) SaveSettings(settings, dir.path());
    return outcome;
  }
  void RunUntilIdle() { EXPECT_THROW(Run(), test::ScriptEnded); }
  Settings Reload() const {
    Settings loaded;
    EXPECT_TRUE(LoadSettings(loaded, dir.path()));
    return loaded;
  }
  // The index counts from 0 for macro A, whose field starts at row 14, column 7.
  std::string MacroCells(int index, int length) const { return m.TextAt({14 + index, 7}, length); }

  test::FakeMachine m;
  ScreenKit kit{m.devices};
  Settings settings;
  test::TempDir dir;
};

TEST_F(MacroEditorTest, DrawsDirectionsLettersAndFields) {
  RunUntilIdle();
  const std::pair<int, const char*> lines[] = {
      {4, "DIRECTIONS:   You make a macro on the lines below by typing any of the"},
      {5, "following characters: ~#*()-0123456789ABCDEFGHIJ or T.   You determine"},
      {6, "the values of the letters A through J on the lines below."},
      {8, "Briefly,  you fill in special codes, credit card numbers, etc.  on the"},
      {9, "lines below.  Use the letters on the side  (A through J)  in any phone"},
      {10, "number and the actual numbers and characters  that you enter here will"},
      {11, "be inserted in place of those letters (A through J).   Please refer to"},
      {12, "the owner's manual, or documentation,  for  more complete  directions."},
  };
  for (const auto& [row, text] : lines) {
    EXPECT_EQ(m.TextAt({row, 6}, static_cast<int>(std::string(text).size())), text) << row;
  }
  // The blank row between the two paragraphs of directions is checked across the full width of the
  // text.
  EXPECT_EQ(m.TextAt({7, 6}, 70), std::string(70, ' '));
  EXPECT_NE(m.Row(2).find(" Make and Edit Macro(s) "), std::string::npos);
  EXPECT_EQ(m.TextAt({2, 3}, 1), "╔");
  EXPECT_EQ(m.TextAt({2, 78}, 1), "╗");
  EXPECT_EQ(m.TextAt({24, 29}, 24), " F1=save      ESC=abort ");
  // Each field is 70 cells wide, columns 7-76. Column 77 must already have the window's colour,
  // which fixes the right end.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(m.TextAt({14 + i, 5}, 2), std::string(1, static_cast<char>('A' + i)) + " ");
    EXPECT_EQ(m.AttrAt(14 + i, 7), attr::kBlackOnGrey);
    EXPECT_EQ(m.AttrAt(14 + i, 76), attr::kBlackOnGrey);
    EXPECT_EQ(m.AttrAt(14 + i, 77), attr::kWhiteOnBlue);
  }
  EXPECT_EQ(m.AttrAt(1, 1), attr::kWhiteOnBlack);
  EXPECT_EQ(std::make_pair(m.pointer.row, m.pointer.col), std::make_pair(14, 78));
  EXPECT_EQ(std::make_pair(m.screen.Cursor().row, m.screen.Cursor().col), std::make_pair(14, 7));
}

// Each set leaves out the macro's own letter: index 0 has no "A", index 9 no "J". A macro that
// held its own letter could not be replaced by plain characters, since each replacement would
// bring the letter back.
TEST(MacroAllowedCharacters, NoMacroCanNameItself) {
  const char* expected[] = {
      "|~#*()-0123456789BCDEFGHIJT", "|~#*()-0123456789ACDEFGHIJT", "|~#*()-0123456789ABDEFGHIJT",
      "|~#*()-0123456789ABCEFGHIJT", "|~#*()-0123456789ABCDFGHIJT", "|~#*()-0123456789ABCDEGHIJT",
      "|~#*()-0123456789ABCDEFHIJT", "|~#*()-0123456789ABCDEFGIJT", "|~#*()-0123456789ABCDEFGHJT",
      "|~#*()-0123456789ABCDEFGHIT",
  };
  for (int i = 0; i < 10; ++i) EXPECT_EQ(MacroAllowedCharacters(i), expected[i]) << i;
}

// Whether a letter is allowed is decided on its capital: "a" is refused in field 1 but shown as
// "A" in field 2. A refused key beeps and leaves the field as it was.
TEST_F(MacroEditorTest, TypedCharactersRefusedOrTakenInCapitals) {
  struct Case {
    int field;
    const char* typed;
    const char* shown;
    int beeps;
  };
  const Case cases[] = {
      {1, "a", "", 1},  {1, "b", "B", 0}, {2, "b", "", 1}, {2, "a", "A", 0},
      {10, "j", "", 1}, {1, "t", "T", 0}, {1, "k", "", 1}, {1, "|~#*()-9", "|~#*()-9", 0},
      {1, " ", "", 1},  {1, ",", "", 1},
  };
  for (const Case& c : cases) {
    test::FakeMachine machine;
    ScreenKit screenKit{machine.devices};
    Settings s;
    // Fields count from 1 here, so field n needs n - 1 presses of Enter and is on screen row 13 +
    // n.
    for (int i = 1; i < c.field; ++i) machine.keys.Press(key::kEnter);
    machine.keys.Type(c.typed);
    EXPECT_THROW(MacroEditor(screenKit, s), test::ScriptEnded);
    const std::string shown = c.shown;
    // One cell more than the expected text is read and must be blank, so a refused character
    // cannot go unnoticed even when nothing should be shown.
    EXPECT_EQ(machine.TextAt({13 + c.field, 7}, static_cast<int>(shown.size()) + 1), shown + " ")
        << c.field << " " << c.typed;
    EXPECT_EQ(machine.speaker.beeps, c.beeps) << c.field << " " << c.typed;
  }
}

// The old text is trimmed to "12" before the keys arrive and the cursor stands at its start, so
// the result is "B912" without blanks in the middle. Unlike the configuration dialog, the first
// typed character does not replace the field.
TEST_F(MacroEditorTest, TypingInsertsBeforeTheOldText) {
  settings.macros[0] = "  12 ";
  m.keys.Type("b9");
  m.keys.Press(key::F(1));
  EXPECT_EQ(Run(), DialogOutcome::Accepted);
  EXPECT_EQ(Reload().macros[0], "B912");
}

// Two presses lead to macro C, index 2. A full field refuses the "1" with a beep instead of
// pushing the last character out.
TEST_F(MacroEditorTest, SeventyCharactersFillTheFieldAndTheNextIsRefused) {
  const std::string full(70, '5');
  settings.macros[2] = full;
  m.keys.Press(key::kEnter);
  m.keys.Press(key::kEnter);
  m.keys.Type("1");
  m.keys.Press(key::F(1));
  EXPECT_EQ(Run(), DialogOutcome::Accepted);
  EXPECT_EQ(m.speaker.beeps, 1);
  EXPECT_EQ(Reload().macros[2], full);
}

// Nine presses lead from A to J and the tenth wraps round to A. The cursor ends in column 8, one
// cell after the "1" typed there.
TEST_F(MacroEditorTest, EnterMovesFromJBackToA) {
  for (int i = 0; i < 9; ++i) m.keys.Press(key::kEnter);
  m.keys.Type("2");
  m.keys.Press(key::kEnter);
  m.keys.Type("1");
  RunUntilIdle();
  EXPECT_EQ(MacroCells(9, 2), "2 ");
  EXPECT_EQ(MacroCells(0, 2), "1 ");
  EXPECT_EQ(std::make_pair(m.screen.Cursor().row, m.screen.Cursor().col), std::make_pair(14, 8));
  EXPECT_TRUE(dir.Names().empty());
}

// The macros hold outer blanks, a comma and quotes, so any tidying that reached the settings in
// spite of Esc would show. The file is compared as raw text, which also catches a rewrite with
// different contents.
TEST_F(MacroEditorTest, EscLeavesTheFileAndTheMacrosAsTheyWere) {
  settings.macros[0] = " 1-800 ";
  settings.macros[1] = "9,\"x\"";
  SaveSettings(settings, dir.path());
  const std::string before = dir.Read(kSettingsFileName);
  const auto macrosBefore = settings.macros;

  m.keys.Type("777");
  m.keys.Press(key::kEnter);
  m.keys.Press(key::kDel);
  m.keys.Press(key::kEsc);
  EXPECT_EQ(Run(), DialogOutcome::Abandoned);
  EXPECT_EQ(dir.Read(kSettingsFileName), before);
  EXPECT_EQ(settings.macros, macrosBefore);
}

// No field is edited, yet F1 trims and capitalises the macros, including D and J, which the cursor
// did not visit. A macro of blanks becomes empty. The port is saved along with them, because the
// whole of the settings is written.
TEST_F(MacroEditorTest, F1SavesMacrosTrimmedAndInCapitals) {
  settings.comPort = "2";
  settings.macros[0] = "  555-1212 ";
  settings.macros[3] = "abc";
  settings.macros[9] = "   ";
  m.keys.Press(key::F(1));
  EXPECT_EQ(Run(), DialogOutcome::Accepted);
  EXPECT_EQ(MacroCells(0, 9), "555-1212 ");
  EXPECT_EQ(MacroCells(3, 4), "ABC ");

  Settings saved = Reload();
  EXPECT_EQ(saved.macros[0], "555-1212");
  EXPECT_EQ(saved.macros[3], "ABC");
  EXPECT_EQ(saved.macros[9], "");
  EXPECT_EQ(saved.comPort, "2");
  // The tidied text must be in memory too, so that the running program and the file agree.
  EXPECT_EQ(settings.macros[0], "555-1212");
}

}  // namespace
}  // namespace vox
