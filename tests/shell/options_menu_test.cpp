#include "shell/options_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "shell_fixture.h"

namespace vox::test {
namespace {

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
  int row = 12;
  for (std::string_view item : kOptionsMenuItems) {
    EXPECT_EQ(shell.At(row, 51, static_cast<int>(item.size())), item);
    ++row;
  }
  EXPECT_NE(shell.Attr(12, 51), 31);  // the bar
  EXPECT_EQ(shell.Attr(13, 51), 31);
  // The status line gives way to the background.
  for (int col = 1; col <= 80; ++col) {
    ASSERT_EQ(shell.machine.CharAt(25, col), 176);
    ASSERT_EQ(shell.Attr(25, col), 127);
  }
}

TEST(OptionsMenu, EscComesBackThroughTheQuickReturn) {
  Shell shell;
  shell.StartWithList(3);
  shell.RunKeys({key::kDown, key::F(1), key::kEsc});
  EXPECT_FALSE(MenuIsShown(shell));
  // The right half is background again, with the option and version boxes.
  EXPECT_EQ(shell.machine.CharAt(23, 60), 176);
  EXPECT_EQ(shell.machine.CharAt(24, 44), 176);
  EXPECT_EQ(shell.At(12, 51, 25), "Keypad tones:   No    F8 ");
  EXPECT_EQ(shell.At(18, 57, 12), "Version 3.00");
  EXPECT_EQ(shell.Status().substr(0, 13), "Note of Baker");  // the bar where it was
}

TEST(OptionsMenu, EachItemLeadsToItsCommand) {
  for (int item = 1; item <= 11; ++item) {
    Route expected = item == 3    ? Route::ViewCallLog
                     : item == 6  ? Route::IncomingCall
                     : item == 9  ? Route::ConfigureDialog
                     : item == 11 ? Route::MacroEditor
                                  : Route::QuickReturn;
    EXPECT_EQ(MenuItemRoute(item), expected) << item;
  }
}

TEST(OptionsMenu, TheFirstLetterJumpsToItsItem) {
  Shell configure;
  configure.StartWithList(3);
  configure.RunKeys({key::F(1), KeyEvent::Plain('c'), key::kEnter});
  EXPECT_NE(configure.Row(1).find("Configure Voxtrel"), std::string::npos);

  Shell macros;
  macros.StartWithList(3);
  macros.RunKeys({key::F(1), KeyEvent::Plain('W'), key::kEnter});
  EXPECT_NE(macros.Row(2).find("Make and Edit Macro(s)"), std::string::npos);

  Shell later;  // a command still to come: back to the main screen
  later.StartWithList(3);
  later.RunKeys({key::F(1), KeyEvent::Plain('s'), key::kEnter});
  EXPECT_FALSE(MenuIsShown(later));
  EXPECT_EQ(later.At(18, 57, 12), "Version 3.00");
}

}  // namespace
}  // namespace vox::test
