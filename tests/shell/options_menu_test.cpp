/*
 * Drives the options menu by scripted keys on a simulated machine and judges it only by what the
 * screen then holds. A test starts a shell with a three-entry list, runs its keys to the end, and
 * then reads text, characters and colours by row and column, both counted from 1. A shell keeps
 * its screen and beep count, so each separate key script gets a new one.
 */
#include "shell/options_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "shell_fixture.h"

namespace vox::test {
namespace {

// The key hint on row 10 stands for the whole menu, so a change to its wording or spacing makes
// every check that the menu is closed pass unnoticed.
bool MenuIsShown(const Shell& shell) {
  return shell.Row(10).find("ENTER=pick     ESC=back") != std::string::npos;
}

TEST(OptionsMenu, OpensFromF1AndShiftTab) {
  for (const KeyEvent& k : {key::F(1), key::kShiftTab}) {
    Shell shell;
    shell.StartWithList(3);
    shell.RunKeys({k});
    EXPECT_TRUE(MenuIsShown(shell));
  }
  Shell shell;  // a key the list does not end on is refused
  shell.StartWithList(3);
  shell.RunKeys({key::F(2)});
  EXPECT_FALSE(MenuIsShown(shell));
  EXPECT_EQ(shell.machine.speaker.beeps, 1);
}

TEST(OptionsMenu, ShowsItsElevenItemsWithTheBarOnTheFirst) {
  Shell shell;
  shell.StartWithList(3);
  shell.RunKeys({key::F(1)});
  const char* items[] = {"Add to Voxtrel's list",   "Edit an entry",          "View Voxtrel's log",
                         "Sort the telephone list", "Load a telephone list",  "Begin call timer",
                         "Dial a number manually",  "Remove an entry",        "Configure Voxtrel",
                         "Make a telephone list",   "Write and edit macro(s)"};
  int row = 12;
  for (std::string item : items) {
    // Padding makes leftovers to the right of a short item fail: "Dial a number manually" has 22
    // characters, so columns 73 to 76 must be blank.
    item.resize(26, ' ');  // the rest of the row, after the mark column
    EXPECT_EQ(shell.At(row, 51, 26), item);
    ++row;
  }
  EXPECT_NE(shell.Attr(12, 51), attr::kWhiteOnBlue);  // the bar
  EXPECT_EQ(shell.Attr(13, 51), attr::kWhiteOnBlue);
  // The status line gives way to the background.
  for (int col = 1; col <= 80; ++col) {
    ASSERT_EQ(shell.machine.CharAt(25, col), 176);
    ASSERT_EQ(shell.Attr(25, col), attr::kWhiteOnGrey);
  }
}

TEST(OptionsMenu, EscComesBackThroughTheQuickReturn) {
  Shell shell;
  shell.StartWithList(3);
  // Down comes first so that the bar is on the second entry, Baker; a return that reset it to the
  // top would show Adams.
  shell.RunKeys({key::kDown, key::F(1), key::kEsc});
  EXPECT_FALSE(MenuIsShown(shell));
  // The right half is background again, with the option and version boxes.
  EXPECT_EQ(shell.machine.CharAt(23, 60), 176);
  EXPECT_EQ(shell.machine.CharAt(24, 44), 176);
  EXPECT_EQ(shell.At(12, 51, 25), "Keypad tones:   No    F8 ");
  EXPECT_EQ(shell.At(18, 57, 12), "Version 3.00");
  EXPECT_EQ(shell.Status().substr(0, 13), "Note of Baker");  // the bar where it was
}

TEST(OptionsMenu, TheFirstLetterJumpsToItsItem) {
  Shell configure;
  configure.StartWithList(3);
  // Enter picks whatever the bar is on, so the screen that opens shows where the letter took it.
  configure.RunKeys({key::F(1), KeyEvent::Plain('c'), key::kEnter});
  EXPECT_NE(configure.Row(1).find("Configure Voxtrel"), std::string::npos);

  Shell macros;
  macros.StartWithList(3);
  macros.RunKeys({key::F(1), KeyEvent::Plain('W'), key::kEnter});
  EXPECT_NE(macros.Row(2).find("Make and Edit Macro(s)"), std::string::npos);

  Shell sort;
  sort.StartWithList(3);
  sort.RunKeys({key::F(1), KeyEvent::Plain('s'), key::kEnter});
  EXPECT_NE(sort.Row(15).find(" Sort telephone list "), std::string::npos);
}

}  // namespace
}  // namespace vox::test
