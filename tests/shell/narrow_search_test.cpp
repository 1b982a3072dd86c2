/*
 * Checks the search by first letters in the main list: which entry ends up highlighted, when it
 * beeps and how the prompt is drawn. Two tests drive the main screen with F5 and scripted keys,
 * while the other calls SearchList directly and so can still read the cancel flag. The text of one
 * search stays in main.lastSearch and is offered in the next on the same shell.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/main_screen.h"
#include "shell_fixture.h"

namespace vox::test {
namespace {

// The order matters: "sm" fits entries 2, 3 and 4 and must stop at 2, while "smi" must pass SMALL
// and reach 3.
const std::vector<ListEntry> kNames = {{"Adams", "", "1"},
                                       {"SMALL", "", "2"},
                                       {"Smith", "", "3"},
                                       {"sm", "", "4"},
                                       {"Jones", "", "5"}};

struct SearchCase {
  const char* typed;
  int highlighted;  // after the search, starting on entry 1
  int beeps;
};

TEST(NarrowSearch, FindsTheFirstNameThatBeginsWithTheLetters) {
  const SearchCase cases[] = {
      {"sm", 2, 0},  // SMALL, any case
      {"SMI", 3, 0},    {"sM", 2, 0},
      {"jones", 5, 0},  {"sm ", 1, 1},  // the blank counts: "sm" itself is not found
      {"jonesy", 1, 1},                 // longer than the name
      {"zz", 1, 1},     {"", 1, 0},     // nothing typed: no beep
  };
  for (const SearchCase& c : cases) {
    // A new shell for each case, or the field would start with the previous case's text.
    Shell shell;
    shell.StartWithList(kNames);
    shell.Press(key::F(5));
    shell.Type(c.typed);
    shell.Press(key::kEnter);
    shell.Press(key::kTab);
    shell.Run(Route::MainScreenReentry);
    EXPECT_EQ(shell.program.main.highlighted, c.highlighted) << '"' << c.typed << '"';
    EXPECT_EQ(shell.machine.speaker.beeps, c.beeps) << '"' << c.typed << '"';
    EXPECT_EQ(shell.program.main.lastSearch, c.typed);
    EXPECT_FALSE(shell.program.state.cancelFlag);  // the main screen clears it
  }
}

TEST(NarrowSearch, SetsTheCancelFlagWhenNothingIsFound) {
  const SearchCase cases[] = {{"smi", 3, 0}, {"xy", 1, 1}, {"", 1, 0}};
  for (const SearchCase& c : cases) {
    Shell shell;
    shell.StartWithList(kNames);
    // Stands in for typing: the field offers this text, so Enter alone searches for it.
    shell.program.main.lastSearch = c.typed;
    shell.program.main.highlighted = 1;
    shell.Press(key::kEnter);
    try {
      SearchList(shell.program);
    } catch (const ScriptEnded&) {
      FAIL();
    }
    // No case matches Adams, so 1 here means nothing was found; empty text sets the flag too,
    // though without a beep.
    EXPECT_EQ(shell.program.state.cancelFlag, c.highlighted == 1) << c.typed;
    EXPECT_EQ(shell.program.main.highlighted, c.highlighted);
  }
}

TEST(NarrowSearch, AsksOnTheNinthListRowAndStartsFromTheLastText) {
  Shell shell;
  shell.StartWithList(kNames);
  shell.Press(key::F(5));
  shell.Type("smi");
  shell.Press(key::kEsc);  // Esc ends the input, the text still counts
  shell.Press(key::kTab);
  shell.Run(Route::MainScreenReentry);
  ASSERT_EQ(shell.program.main.highlighted, 3);
  // The prompt rows are blanked in white on blue again.
  EXPECT_EQ(shell.At(20, 4, 36), std::string(36, ' '));
  EXPECT_EQ(shell.Attr(20, 4), attr::kWhiteOnBlue);

  shell.Press(key::kHome);
  shell.Press(key::F(5));
  shell.Type("t");
  shell.Run(Route::MainScreenReentry);  // waits in the input
  EXPECT_EQ(shell.At(20, 4, 36), "  Type the letters to search for:   ");
  EXPECT_EQ(shell.Attr(20, 4), attr::kWhiteOnRed);
  // The "t" is added to the kept "smi"; 4 letters and 32 blanks fill columns 4 to 39.
  EXPECT_EQ(shell.At(21, 4, 36), "smit" + std::string(32, ' '));
  EXPECT_EQ(shell.Attr(21, 4), attr::kWhiteOnRed);
  EXPECT_EQ(shell.Attr(21, 39), attr::kWhiteOnRed);
  EXPECT_EQ(shell.machine.screen.Cursor().row, 21);
  EXPECT_EQ(shell.machine.screen.Cursor().col, 8);
}

}  // namespace
}  // namespace vox::test
