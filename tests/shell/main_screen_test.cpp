#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/banner.h"
#include "shell/settings_commands.h"
#include "shell_fixture.h"
#include "support/padded.h"

namespace vox::test {
namespace {

const std::string kMark = "\u25BA";  // ► as UTF-8

// Text printed centred on the list window's bottom border (inside columns 3
// to 40) has gaps on both sides that differ by at most one.
void ExpectCentredOnListBorder(const Shell& shell, const std::string& text) {
  int start = shell.ColumnOf(22, text);
  ASSERT_GT(start, 0) << "not on row 22: " << text;
  int left = start - 3;
  int right = 40 - (start + static_cast<int>(text.size()) - 1);
  EXPECT_GE(left, 0);
  EXPECT_LE(std::abs(left - right), 1) << text;
  EXPECT_LE(left, right);  // an odd gap leaves the extra blank on the right
}

TEST(MainScreen, ShowsItsWindowsTextsAndColours) {
  Shell shell;
  shell.StartWithList(12);

  // Background and banner.
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(shell.machine.CharAt(1, col), 176);
    EXPECT_EQ(shell.Attr(1, col), attr::kWhiteOnGrey);
    EXPECT_EQ(shell.machine.CharAt(8, col), 176);
  }
  auto banner = BannerTable();
  for (int cell = 0; cell < 480; ++cell) {
    Cell shown = shell.machine.screen.At(2 + cell / 80, 1 + cell % 80);
    EXPECT_EQ(shown.ch, banner[cell].ch);
    EXPECT_EQ(shown.attr, banner[cell].attr);
  }

  // The list window, its divider text, the count and the first rows.
  EXPECT_NE(shell.Row(10).find("ENTER=dial  F1=options  ESC=done"), std::string::npos);
  EXPECT_EQ(shell.At(11, 4, 36), "\u2561 F5=narrow search      TAB=toggle \u255E");
  for (int col = 4; col < 40; ++col) EXPECT_EQ(shell.Attr(11, col), attr::kWhiteOnBlue) << col;
  ExpectCentredOnListBorder(shell, " Total entries: 12 ");
  EXPECT_EQ(shell.At(12, 4, 5), "Adams");
  EXPECT_EQ(shell.At(21, 4, 5), "Irwin");  // ten list rows
  EXPECT_EQ(shell.Attr(13, 4), attr::kWhiteOnBlue);

  // The status line: entry 1's note line, white on blue.
  EXPECT_EQ(shell.Status(), Padded("Note of Adams", 60) + " \u2502 Calls: 0" + std::string(9, ' '));
  EXPECT_EQ(shell.Attr(25, 1), attr::kWhiteOnBlue);

  // The option box, everything off.
  EXPECT_EQ(shell.At(10, 51, 25), "Option         Use?   Key");
  EXPECT_EQ(shell.Attr(10, 51), attr::kYellowOnBlue);
  EXPECT_EQ(shell.At(12, 51, 25), "Keypad tones:   No    F8 ");
  EXPECT_EQ(shell.At(13, 51, 25), "Credit card:    No    F9 ");
  EXPECT_EQ(shell.At(14, 51, 25), "Dial prefix:    No    F10");
  EXPECT_EQ(shell.Attr(12, 51), attr::kWhiteOnBlue);

  // The version box.
  EXPECT_EQ(shell.At(18, 57, 12), "Version 3.00");
  EXPECT_EQ(shell.Attr(18, 57), attr::kWhiteOnRed);
  EXPECT_EQ(shell.Attr(17, 49), attr::kYellowOnRed);
  EXPECT_EQ(shell.Attr(22, 77), attr::kYellowOnRed);

  EXPECT_FALSE(shell.machine.screen.Cursor().visible);
  EXPECT_EQ(shell.program.traps.Active(), Trap::MainScreen);
}

TEST(MainScreen, ALoneEntryIsCountedCentredAndAnEmptyListBecomesTheSample) {
  Shell one;
  one.StartWithList(1);
  ExpectCentredOnListBorder(one, " Total entries: 1 ");

  Shell empty;
  empty.WriteSettings();
  empty.dir.Write("vxtr.lst", "");
  empty.Run();
  EXPECT_EQ(empty.program.list.count(), 1);
  ExpectCentredOnListBorder(empty, " Total entries: 1 ");
  EXPECT_EQ(empty.dir.Read("vxtr.lst"), "");  // the sample is not written
}

struct MoveCase {
  std::vector<KeyEvent> keys;
  int highlighted;
};

TEST(MainScreen, TheBarMovesByKeysAndByLetters) {
  using namespace key;
  const MoveCase cases[] = {
      {{kDown, kDown}, 3},
      {{kEnd}, 12},
      {{kEnd, kDown}, 12},
      {{kPgDn}, 11},
      {{KeyEvent::Plain('c')}, 3},                                              // Carter
      {{KeyEvent::Plain('c'), KeyEvent::Plain('C')}, 4},                        // Clark
      {{KeyEvent::Plain('c'), KeyEvent::Plain('c'), KeyEvent::Plain('c')}, 3},  // wraps
      {{kEnd, KeyEvent::Plain('a')}, 1},                                        // wraps to Adams
      {{KeyEvent::Plain('z')}, 1},
  };
  for (const MoveCase& c : cases) {
    Shell shell;
    shell.StartWithList(12);
    for (const KeyEvent& k : c.keys) shell.Press(k);
    shell.Press(kTab);  // back to the screen's loop, which keeps the position
    shell.Run(Route::MainScreenReentry);
    EXPECT_EQ(shell.program.main.highlighted, c.highlighted);
  }
}

TEST(MainScreen, ClicksMoveTheBarAndADoubleClickDials) {
  Shell shell;
  shell.StartWithList(12);
  shell.RunKeys({KeyEvent::Click(14, 10), key::kTab});  // row 14 holds entry 3
  EXPECT_EQ(shell.program.main.highlighted, 3);
  EXPECT_EQ(shell.program.main.entryBeingCalled, 0);

  shell.RunKeys({KeyEvent::DoubleClick(16, 10)});  // entry 5
  EXPECT_EQ(shell.program.main.highlighted, 5);
  EXPECT_EQ(shell.program.main.entryBeingCalled, 5);
  EXPECT_EQ(shell.At(18, 57, 12), "Version 3.00");  // back on the main screen
}

TEST(MainScreen, SpaceMarksAllThenNoneAndMarksShowInTheList) {
  Shell shell;
  shell.StartWithList(3);
  shell.RunKeys({KeyEvent::Plain('+'), key::kTab});
  EXPECT_EQ(shell.program.state.marks, MarksOf("\x10  "));
  EXPECT_EQ(shell.At(12, 3, 1), kMark);

  shell.RunKeys({key::kSpace, key::kTab});  // some marked: all become marked
  EXPECT_EQ(shell.program.state.marks, MarksOf("\x10\x10\x10"));

  shell.RunKeys({key::kSpace, key::kTab});  // all marked: none
  EXPECT_TRUE(shell.program.state.marks.empty());
  EXPECT_EQ(shell.At(12, 3, 1), " ");
}

TEST(MainScreen, MarksLastAcrossRestartsUntilTheCountChanges) {
  Shell shell;
  shell.StartWithList(4);
  shell.RunKeys({key::kDown, KeyEvent::Plain('+'), key::kTab});
  ASSERT_EQ(shell.program.state.marks, MarksOf(" \x10  "));

  shell.Run(Route::RestartPath);  // the list file is unchanged
  EXPECT_EQ(shell.program.state.marks, MarksOf(" \x10  "));
  EXPECT_EQ(shell.At(13, 3, 1), kMark);

  shell.WriteList(SampleEntries(5));  // an entry was added
  shell.Run(Route::RestartPath);
  EXPECT_TRUE(shell.program.state.marks.empty());
  EXPECT_EQ(shell.At(13, 3, 1), " ");
  ExpectCentredOnListBorder(shell, " Total entries: 5 ");
}

TEST(MainScreen, TabSwitchesTheStatusLineBetweenNoteAndNumber) {
  Shell shell;
  shell.StartWithList(3);
  const std::string noteLine = Padded("Note of Adams", 60) + " \u2502 Calls: 0";
  shell.RunKeys({key::kTab});
  EXPECT_EQ(shell.Status(), Padded("555-0110", 80));
  shell.RunKeys({key::kDown});
  EXPECT_EQ(shell.Status(), Padded("555-0111", 80));

  shell.Run(Route::RestartPath);  // the view holds until the program ends
  EXPECT_EQ(shell.program.main.tabView, 1);
  shell.RunKeys({key::kTab, key::kUp});
  EXPECT_EQ(shell.Status(), noteLine + std::string(9, ' '));
}

struct ToggleCase {
  int fkey;
  int row;   // of the option box
  int line;  // of the settings file, 1-based
  const char* on;
  const char* off;
};

// The settings file's line n, without its CR LF.
std::string SettingsLine(const Shell& shell, int n) {
  std::string bytes = shell.dir.Read("vxtr.cnf");
  size_t start = 0;
  for (int i = 1; i < n; ++i) start = bytes.find("\r\n", start) + 2;
  return bytes.substr(start, bytes.find("\r\n", start) - start);
}

TEST(MainScreen, F8F9F10FlipTheOptionsAndSaveAtOnce) {
  const ToggleCase cases[] = {
      {8, 12, 23, "Keypad tones:  Yes    F8 ", "Keypad tones:   No    F8 "},
      {9, 13, 24, "Credit card:   Yes    F9 ", "Credit card:    No    F9 "},
      {10, 14, 25, "Dial prefix:   Yes    F10", "Dial prefix:    No    F10"},
  };
  for (const ToggleCase& c : cases) {
    Shell shell;
    shell.StartWithList(3);
    shell.RunKeys({key::F(c.fkey)});
    EXPECT_EQ(SettingsLine(shell, c.line), " 1 ") << "F" << c.fkey;
    EXPECT_EQ(shell.At(c.row, 51, 25), c.on);
    EXPECT_EQ(shell.At(c.row, 66, 3), "Yes");
    EXPECT_EQ(shell.At(10, 66, 4), "Use?");

    shell.RunKeys({key::F(c.fkey)});  // the second press writes the file again
    EXPECT_EQ(SettingsLine(shell, c.line), " 0 ") << "F" << c.fkey;
    EXPECT_EQ(shell.At(c.row, 51, 25), c.off);
    EXPECT_EQ(shell.program.traps.Active(), Trap::MainScreen);
  }
}

// The settings file reads any number but 0 as on; a value other than 0 or 1
// in memory shows "No" and the key turns it on.
TEST(MainScreen, AHandEditedOptionValueIsOnOrOffNeverBetween) {
  Shell shell;
  shell.dir.Write("vxtr.cnf", SettingsFileBytes(2, 0, 0));
  shell.WriteList(SampleEntries(2));
  shell.Run();
  EXPECT_EQ(shell.At(12, 51, 25), "Keypad tones:  Yes    F8 ");
  shell.RunKeys({key::F(8)});
  EXPECT_FALSE(shell.program.settings.options.keypadTones);

  // Any whole number but 0 reads as on: F9 turns it off.
  shell.dir.Write("vxtr.cnf", SettingsFileBytes(0, -3, 0));
  shell.Run();
  EXPECT_EQ(shell.At(13, 51, 25), "Credit card:   Yes    F9 ");
  ToggleDialOption(shell.program, DialOption::CreditCard);
  EXPECT_FALSE(shell.program.settings.options.cardCall);
  EXPECT_EQ(SettingsLine(shell, 24), " 0 ");
}

TEST(MainScreen, EscEndsTheProgramOnACleanedScreen) {
  Shell shell;
  shell.StartWithList(3);
  EXPECT_TRUE(shell.RunKeys({key::kEsc}));
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(shell.machine.CharAt(row, col), ' ');
      ASSERT_EQ(shell.Attr(row, col), attr::kGreyOnBlack);
    }
  EXPECT_EQ(shell.machine.screen.Cursor().row, 22);
  EXPECT_EQ(shell.machine.screen.Cursor().col, 1);
  EXPECT_TRUE(shell.machine.screen.Cursor().visible);
}

TEST(MainScreen, EnterDialsTheMarkedEntriesInTurn) {
  Shell shell;
  shell.StartWithList(10);
  // Entries 3 and 7 marked, the bar back on entry 1.
  shell.RunKeys({key::kDown, key::kDown, KeyEvent::Plain('+'), key::kDown, key::kDown, key::kDown,
                 KeyEvent::Plain('+'), key::kHome, key::kTab});
  ASSERT_EQ(shell.program.state.marks, MarksOf("  \x10   \x10   "));
  shell.RunKeys({key::kEnter});
  EXPECT_EQ(shell.program.main.entryBeingCalled, 3);
  EXPECT_EQ(shell.program.main.servedMark, 3);
  EXPECT_EQ(shell.program.main.highlighted, 1);
  shell.RunKeys({key::kEnter});
  EXPECT_EQ(shell.program.main.entryBeingCalled, 7);

  shell.RunKeys({key::kSpace, key::kSpace, key::kDown, key::kEnter});  // no marks left
  EXPECT_TRUE(shell.program.state.marks.empty());
  EXPECT_EQ(shell.program.main.entryBeingCalled, 2);
  EXPECT_EQ(shell.program.main.servedMark, 0);
}

}  // namespace
}  // namespace vox::test
