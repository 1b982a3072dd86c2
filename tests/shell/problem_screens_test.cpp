/*
 * Runs the whole program on the in-memory machine and checks which problem screen each failure
 * ends on. A test damages or withholds files, or starts at the disk-full route, then runs the
 * shell. Run gives true when the program ended and false when it is waiting for an unscripted key,
 * so that result is checked along with the picture. The expected texts are shared layouts,
 * compared cell by cell by one helper.
 */
#include "shell/problem_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_fixture.h"

namespace vox::test {
namespace {

// The height counts both border rows and a blank row inside each: five lines of text make 9, four
// make 8.
struct ProblemLayout {
  int height;
  std::vector<std::string> lines;
};

const ProblemLayout kNotEnoughMemory = {
    9,
    {"PROBLEM!  Voxtrel requires more free", "memory than is currently available on this",
     "computer.  You may need to remove some of the", "programs in memory.  Please correct the",
     "problem and try again."}};
const ProblemLayout kMissingFiles = {
    9,
    {"PROBLEM!  You are either in the wrong", "directory, something is wrong with your",
     "disk drive, or some of the files that are", "needed by Voxtrel are missing.  Please",
     "correct the problem and try again."}};
const ProblemLayout kDiskFull = {
    8,
    {"PROBLEM!  Your disk is full.  This", "operation cannot be completed at",
     "this time.  Please correct the", "problem and try again.  Press a key."}};

// A 49-column window centred on the screen, white on red, titled " Voxtrel ",
// each line centred from its second inside row, on a cleared black screen.
void ExpectProblemScreen(const Shell& shell, const ProblemLayout& layout) {
  // Integer division puts both heights at row 9: 1 + 16 / 2 and 1 + 17 / 2. The bottom border is
  // then row 17 or 16.
  const int top = 1 + (25 - layout.height) / 2;
  const int left = 16;  // 1 + (80 - 49) / 2
  const int right = left + 48;
  EXPECT_EQ(shell.At(top, left, 1), "\u2554");
  EXPECT_EQ(shell.At(top, right, 1), "\u2557");
  EXPECT_EQ(shell.At(top + layout.height - 1, left, 1), "\u255A");
  EXPECT_EQ(shell.At(top, left + 20, 9), " Voxtrel ");  // centred on the top border
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string& line = layout.lines[i];
    const int row = top + 2 + static_cast<int>(i);
    // The border leaves 47 columns inside, and an odd space left over falls on the right. A
    // 34-character line starts at 16 + 1 + 13 / 2 = 23.
    const int col = left + 1 + (47 - static_cast<int>(line.size())) / 2;
    EXPECT_EQ(shell.At(row, col, static_cast<int>(line.size())), line) << "row " << row;
    EXPECT_EQ(shell.Attr(row, col), attr::kWhiteOnRed);
  }
  EXPECT_EQ(shell.Attr(top + 1, left + 1), attr::kWhiteOnRed);
  EXPECT_EQ(shell.Attr(1, 1), attr::kWhiteOnBlack);  // white on black around it
  EXPECT_EQ(shell.machine.CharAt(1, 1), ' ');
  EXPECT_EQ(shell.machine.screen.Cursor().row, 22);
  EXPECT_EQ(shell.machine.screen.Cursor().col, 1);
  EXPECT_EQ(shell.program.problemLines, layout.lines);  // repeated once the terminal is back
}

TEST(ProblemScreens, AListFileCutInItsFirstRecordMeansMissingFiles) {
  Shell shell;
  shell.WriteSettings();
  // Name line and note line only: the record ends before its number line.
  shell.dir.Write("vxtr.lst", std::string("Adams") + std::string(31, ' ') + " 0\r\n" +
                                  std::string(60, ' ') + "\r\n");
  EXPECT_TRUE(shell.Run());  // the program ends
  ExpectProblemScreen(shell, kMissingFiles);
}

TEST(ProblemScreens, AListFileCutInALaterRecordMeansNotEnoughMemory) {
  Shell shell;
  shell.WriteSettings();
  std::string bytes = ListFileBytes(SampleEntries(2));
  // A number line is 60 padded characters plus CR LF, so the cut falls exactly between lines and
  // the first record stays whole.
  bytes.erase(bytes.size() - 62);  // the second record loses its number line
  shell.dir.Write("vxtr.lst", bytes);
  EXPECT_TRUE(shell.Run());
  ExpectProblemScreen(shell, kNotEnoughMemory);
}

TEST(ProblemScreens, TheDiskFullScreenWaitsForAKeyTypedAfterIt) {
  Shell shell;
  shell.machine.keys.Press(KeyEvent::Plain('x'));  // typed before: dropped
  // False shows that the earlier key did not satisfy the wait.
  EXPECT_FALSE(shell.Run(Route::DiskFullScreen));
  ExpectProblemScreen(shell, kDiskFull);

  // The fixture makes this key due 100 ms later, so the flush of type-ahead when the screen is
  // drawn again does not drop it.
  shell.Press(KeyEvent::Plain('y'));
  EXPECT_TRUE(shell.Run(Route::DiskFullScreen));
  EXPECT_EQ(shell.machine.keys.Remaining(), 0u);
  ExpectProblemScreen(shell, kDiskFull);
}

TEST(ProblemScreens, AFailedSaveOfTheOptionsMeansMissingFiles) {
  Shell shell;
  shell.StartWithList(3);
  // The settings file cannot be replaced: a directory with something in it
  // stands where it was.
  std::filesystem::remove(shell.dir / "vxtr.cnf");
  std::filesystem::create_directory(shell.dir / "vxtr.cnf");
  shell.dir.Write("vxtr.cnf/keep", "x");
  // F9 changes an option and saves the settings at once, which reaches the blocked file.
  EXPECT_TRUE(shell.RunKeys({key::F(9)}));
  ExpectProblemScreen(shell, kMissingFiles);
}

TEST(ProblemScreens, MissingSettingsOrListNeverShowAProblem) {
  Shell noSettings;
  noSettings.WriteList(SampleEntries(2));
  EXPECT_FALSE(noSettings.Run());
  EXPECT_NE(noSettings.Row(1).find("Configure Voxtrel"), std::string::npos);

  Shell noList;
  noList.WriteSettings();
  EXPECT_FALSE(noList.Run());
  // Without a list file the program still starts, holding one entry.
  EXPECT_EQ(noList.program.list.count(), 1);
  EXPECT_EQ(noList.At(18, 57, 12), "Version 3.00");
}

}  // namespace
}  // namespace vox::test
