#include <gtest/gtest.h>

#include <string>

#include "shell/banner.h"
#include "shell_fixture.h"

namespace vox::test {
namespace {

TEST(StartUp, AFirstRunGoesThroughTheConfigureDialogToTheList) {
  Shell shell;
  EXPECT_FALSE(shell.Run());
  EXPECT_NE(shell.Row(1).find("Configure Voxtrel"), std::string::npos);
  EXPECT_EQ(shell.program.traps.Active(), Trap::ConfigureDialog);

  shell.Press(key::F(1));  // saved with the defaults
  shell.Run(Route::ConfigureDialog);
  EXPECT_TRUE(std::filesystem::exists(shell.dir / "vxtr.cnf"));
  EXPECT_EQ(shell.At(18, 57, 12), "Version 3.00");
  EXPECT_EQ(shell.program.list.count(), 1);  // the sample list
  EXPECT_EQ(shell.At(12, 51, 25), "Keypad tones:   No    F8 ");
  EXPECT_EQ(shell.At(13, 51, 25), "Credit card:    No    F9 ");
  EXPECT_EQ(shell.At(14, 51, 25), "Dial prefix:    No    F10");
  EXPECT_FALSE(std::filesystem::exists(shell.dir / "vxtr.lst"));

  EXPECT_TRUE(shell.RunKeys({key::kEsc}));
  EXPECT_EQ(shell.Attr(10, 10), attr::kGreyOnBlack);
  EXPECT_EQ(shell.machine.screen.Cursor().row, 22);
  EXPECT_EQ(shell.machine.screen.Cursor().col, 1);
}

TEST(StartUp, TheConfigureDialogLeftWithEscShowsTheListAndWritesNothing) {
  Shell shell;
  shell.WriteList(SampleEntries(4));
  shell.Press(key::kEsc);
  EXPECT_FALSE(shell.Run());
  EXPECT_EQ(shell.program.list.count(), 4);
  EXPECT_EQ(shell.At(12, 4, 5), "Adams");
  EXPECT_EQ(shell.dir.Names(), std::vector<std::string>{"vxtr.lst"});
}

TEST(StartUp, TheCommandLineChoosesTheListWithoutRegardToCase) {
  Shell shell;
  shell.program.commandTail = "  friends.lst /h";
  shell.WriteSettings();
  shell.WriteList(SampleEntries(6), "FRIENDS.LST");
  shell.WriteList(SampleEntries(2), "vxtr.lst");
  shell.Run();
  EXPECT_EQ(shell.program.state.listBaseName, "FRIENDS");
  EXPECT_TRUE(shell.program.state.hangUpSuppressed);
  EXPECT_EQ(shell.program.list.count(), 6);
}

// Marks of an earlier run never show on a fresh start, even on a list of the
// same length.
TEST(StartUp, DropsOldMarksShowsThePointerAndPaintsTheBackground) {
  Shell shell;
  shell.program.state.marks = MarksOf("\x10");
  shell.StartWithList(1);
  EXPECT_EQ(shell.At(12, 3, 6), " Adams");
  EXPECT_TRUE(shell.machine.pointer.shown);
  EXPECT_EQ(shell.machine.pointer.row, 13);
  EXPECT_EQ(shell.machine.pointer.col, 41);
  EXPECT_EQ(shell.machine.CharAt(24, 1), 176);
  EXPECT_EQ(shell.Attr(24, 1), attr::kWhiteOnGrey);
}

// The banner: full blocks and shades in white on grey, blanks in black; its
// shades are the background pattern itself.
TEST(Banner, UsesOnlyTheBackgroundsCellsBlocksAndBlackBlanks) {
  auto cells = BannerTable();
  int blocks = 0;
  for (int i = 0; i < 480; ++i) {
    uint8_t ch = cells[i].ch, attr = cells[i].attr;
    bool block = ch == 219 && attr == attr::kWhiteOnGrey;
    bool shade = ch == 176 && attr == attr::kWhiteOnGrey;
    bool blank = ch == ' ' && (attr == attr::kBlackOnBlack || attr == attr::kWhiteOnBlack);
    EXPECT_TRUE(block || shade || blank) << "cell " << i;
    blocks += block;
  }
  EXPECT_GT(blocks, 50);
  for (int row = 0; row < 6; ++row) {  // its sides blend into the background
    EXPECT_EQ(cells[row * size_t{80}].ch, 176);
    EXPECT_EQ(cells[row * size_t{80} + 79].ch, 176);
  }
}

// A missing list, and a directory where the list file should be: both give
// the one-entry sample, which never inherits the old entry's mark.
TEST(StartUp, AListThatCannotBeOpenedGivesTheSampleWithoutMarks) {
  for (bool directory : {false, true}) {
    Shell shell;
    shell.StartWithList(1);
    shell.RunKeys({key::kSpace, key::kTab});
    ASSERT_EQ(shell.program.state.marks, MarksOf("\x10"));
    std::filesystem::remove(shell.dir / "vxtr.lst");
    if (directory) std::filesystem::create_directory(shell.dir / "vxtr.lst");
    shell.Run(Route::RestartPath);
    PhoneList sample;
    MakeSampleList(sample);
    EXPECT_EQ(shell.program.list.entries.at(0).name, sample.entries.at(0).name) << directory;
    EXPECT_TRUE(shell.program.state.marks.empty()) << directory;
  }
}

}  // namespace
}  // namespace vox::test
