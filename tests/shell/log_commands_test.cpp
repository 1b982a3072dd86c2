#include "shell/log_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/worked_example_call.h"
#include "shell_fixture.h"
#include "support/file_size_limit.h"
#include "support/unprivileged.h"

namespace vox::test {
namespace {

// The first line of entry n in a list file's bytes.
std::string NameLine(const std::string& bytes, int n) {
  size_t at = 0;
  for (int line = 1; line < 3 * n - 2; ++line) at = bytes.find("\r\n", at) + 2;
  return bytes.substr(at, bytes.find("\r\n", at) - at);
}

std::vector<bool> Marks(int count, std::initializer_list<int> positions) {
  std::vector<bool> marks(static_cast<size_t>(count), false);
  for (int p : positions) marks[static_cast<size_t>(p - 1)] = true;
  return marks;
}

TEST(LogCall, TheFirstCallCreatesTheLogThenEachCallAddsOneRecord) {
  Shell shell;
  shell.StartWithList(3);  // Baker has 1 call
  shell.program.callRecord = AcmeCall({.entryIndex = 2});
  EXPECT_EQ(LogCall(shell.program), Route::RestartPath);
  EXPECT_EQ(shell.dir.Read("vxtr.log"), kLogHeader + kAcmeRecord);
  EXPECT_EQ(shell.At(25, 23, 17), "\u2502 Saving log... \u2502");
  EXPECT_EQ(shell.Attr(25, 23), attr::kWhiteOnBlue);
  EXPECT_FALSE(shell.machine.screen.Cursor().visible);
  EXPECT_EQ(NameLine(shell.dir.Read("vxtr.lst"), 2),
            std::string("Baker") + std::string(31, ' ') + " 2");
  EXPECT_EQ(shell.program.traps.Active(), Trap::MainScreen);

  EXPECT_EQ(LogCall(shell.program), Route::RestartPath);
  EXPECT_EQ(shell.dir.Read("vxtr.log"), kLogHeader + kAcmeRecord + kAcmeRecord);
  EXPECT_EQ(shell.dir.Names(), (std::vector<std::string>{"vxtr.cnf", "vxtr.log", "vxtr.lst"}));
}

TEST(LogCall, RaisesTheCallCountUpTo32767) {
  struct Case {
    int before;
    int entryIndex;
    int after;
  };
  const Case cases[] = {{5, 1, 6}, {32766, 1, 32767}, {32767, 1, 32767}, {5, 0, 5}};
  for (const Case& c : cases) {
    Shell shell;
    shell.StartWithList({{"Only", "Note", "555-0100", c.before}});
    shell.program.callRecord = AcmeCall({.entryIndex = c.entryIndex});
    EXPECT_EQ(LogCall(shell.program), Route::RestartPath);
    EXPECT_EQ(NameLine(shell.dir.Read("vxtr.lst"), 1),
              "Only" + std::string(32, ' ') + " " + std::to_string(c.after))
        << c.before << " calls, entry " << c.entryIndex;
  }
}

// Entries 3 and 7 marked: the call to 3 is logged and 7 is dialled next;
// after the call to 7 no mark is left and the restart path follows.
TEST(LogCall, ClearsTheServedMarkAndDialsTheNextMarkedEntry) {
  Shell shell;
  shell.StartWithList(10);
  shell.program.state.marks = Marks(10, {3, 7});
  shell.program.main.servedMark = 3;
  shell.program.callRecord = AcmeCall({.entryIndex = 3, .queueMark = 3});
  EXPECT_EQ(LogCall(shell.program), Route::CallAttempt);
  EXPECT_EQ(shell.program.state.marks, Marks(10, {7}));
  EXPECT_EQ(shell.program.main.entryBeingCalled, 7);
  EXPECT_EQ(shell.program.main.servedMark, 7);

  shell.program.callRecord = AcmeCall({.entryIndex = 7, .queueMark = 7});
  EXPECT_EQ(LogCall(shell.program), Route::RestartPath);
  EXPECT_TRUE(shell.program.state.marks.empty());
}

// A log that is there but cannot be read is never replaced: the missing-files
// screen ends the run, and nothing was counted.
TEST(LogCall, ALogThatCannotBeReadIsLeftAsItWas) {
  Shell shell;
  shell.StartWithList(3);
  const std::string listBefore = shell.dir.Read("vxtr.lst");
  std::filesystem::create_directory(shell.dir / "VXTR.log");
  shell.dir.Write("VXTR.log/history", "kept");
  std::filesystem::rename(shell.dir / "VXTR.log", shell.dir / "vxtr.log");
  shell.program.callRecord = AcmeCall({.entryIndex = 2});
  EXPECT_TRUE(shell.Run(Route::LogCall));
  EXPECT_EQ(shell.program.problemLines.front(), "PROBLEM!  You are either in the wrong");
  EXPECT_EQ(shell.dir.Read("vxtr.log/history"), "kept");
  EXPECT_EQ(shell.dir.Read("vxtr.lst"), listBefore);
}

// A full disk while appending: back to the main screen; the list file is not
// rewritten and the log keeps what it had.
std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// The log does not take the record (past a file-size limit here): the
// record is kept beside it, row 25 says why and where until a key (the main
// screen follows: the save failures' test), the count left alone.
TEST(LogCall, AFailedAppendKeepsTheRecordSaysWhyAndGoesBackToTheMainScreen) {
  Shell shell;
  shell.StartWithList(3);
  const std::string log = kLogHeader + kAcmeRecord;
  shell.dir.Write("vxtr.log", log);
  const std::string listBefore = shell.dir.Read("vxtr.lst");
  shell.program.callRecord = AcmeCall({.entryIndex = 2});
  struct Told {};
  ChildResult result = RunWithFileSizeLimit<Told>(log.size(), [&] {
    if (shell.Run(Route::LogCall)) return;  // waits for the key
    if (shell.Status() ==
        Padded(" Not logged (File too large): see vxtr.log.unsaved.  Press a key.", 80))
      throw Told{};
  });
  EXPECT_EQ(result, ChildResult::Threw);
  EXPECT_EQ(shell.dir.Read("vxtr.log"), log);
  EXPECT_EQ(shell.dir.Read("vxtr.log.unsaved"), kAcmeRecord);
  EXPECT_EQ(shell.dir.Read("vxtr.lst"), listBefore);
}

// Neither the log nor its recovery file take it: the record is shown to be
// copied before it goes.
TEST(LogCall, ARecordNothingTakesIsShownToCopy) {
  Shell shell;
  shell.StartWithList(3);
  shell.dir.Write("vxtr.log", kLogHeader);
  std::filesystem::create_directory(shell.dir / "vxtr.log.unsaved");
  namespace fs = std::filesystem;
  fs::permissions(shell.dir / "vxtr.log",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  shell.program.callRecord = AcmeCall({.entryIndex = 2});
  EXPECT_TRUE(HoldsUnprivileged(shell.dir.path(), [&] {
    if (shell.Run(Route::LogCall)) return false;
    return shell.Status() ==
               Padded(
                   " Not logged (Permission denied) nor kept: copy the call above.  Press a key.",
                   80) &&
           shell.Row(1).starts_with("Acme Hardware") &&
           shell.Row(2) == Padded("  Telephone number: 12-34-56", 80);
  }));
}

// The list cannot be saved after the record went in: the main screen's trap
// shows the list as held in memory, its count already raised.
TEST(LogCall, AFailedListSaveShowsTheListAsHeldInMemory) {
  Shell shell;
  shell.StartWithList(3);
  std::filesystem::remove(shell.dir / "vxtr.lst");
  std::filesystem::create_directory(shell.dir / "vxtr.lst");
  shell.program.callRecord = AcmeCall({.entryIndex = 2});
  EXPECT_FALSE(shell.Run(Route::LogCall));
  EXPECT_EQ(shell.dir.Read("vxtr.log"), kLogHeader + kAcmeRecord);
  EXPECT_EQ(shell.program.list.entries[1].calls, 2);
  EXPECT_NE(shell.Row(10).find("ENTER=dial  F1=options  ESC=done"), std::string::npos);
}

std::string SettingsWithViewer(const std::string& viewer) {
  std::string bytes = SettingsFileBytes();
  return bytes.replace(bytes.find("TYPE"), 4, viewer);
}

const std::initializer_list<KeyEvent> kViewLog = {key::F(1), KeyEvent::Plain('v'), key::kEnter};

TEST(ViewCallLog, TheBuiltInPagerShowsTheLogOnABlueScreen) {
  Shell shell;
  shell.StartWithList(3);
  shell.dir.Write("vxtr.log", kLogHeader + kAcmeRecord);
  EXPECT_FALSE(shell.RunKeys(kViewLog));
  EXPECT_EQ(shell.At(1, 1, 4), "Name");
  EXPECT_EQ(shell.At(4, 1, 13), "Acme Hardware");
  EXPECT_EQ(shell.At(9, 1, 28), "Press any key to continue...");  // 8 lines, then the end
  EXPECT_EQ(shell.Attr(1, 1), attr::kWhiteOnBlue);
  EXPECT_EQ(shell.Attr(20, 80), attr::kWhiteOnBlue);
  EXPECT_EQ(shell.program.list.entries[0].name, "");  // read again by the restart
  EXPECT_TRUE(shell.machine.programs.runs.empty());

  EXPECT_FALSE(shell.RunKeys({key::F(1), KeyEvent::Plain('v'), key::kEnter, key::kSpace}));
  EXPECT_NE(shell.Row(10).find("ENTER=dial  F1=options  ESC=done"), std::string::npos);
  EXPECT_EQ(shell.program.list.entries[0].name, "Adams");
}

TEST(ViewCallLog, AMissingLogShowsNothing) {
  Shell shell;
  shell.StartWithList(3);
  EXPECT_FALSE(shell.RunKeys(kViewLog));
  EXPECT_NE(shell.Row(10).find("ENTER=dial  F1=options  ESC=done"), std::string::npos);
  EXPECT_EQ(shell.machine.keys.Remaining(), 0u);
  EXPECT_EQ(shell.program.traps.Active(), Trap::MainScreen);
}

// "type" in any case is the pager; anything else a program run with its
// arguments as written and the log's real path.
TEST(ViewCallLog, AnyOtherSettingRunsThatProgramOnTheLog) {
  struct Case {
    std::string stored;
    std::vector<std::string> run;  // without the log's path; empty: the pager
  };
  const Case cases[] = {{"type", {}},
                        {"LIST", {"LIST"}},
                        {"less  -R", {"less", "-R"}},
                        {"less -r -x4", {"less", "-r", "-x4"}}};
  for (const Case& c : cases) {
    Shell shell;
    shell.dir.Write("vxtr.cnf", SettingsWithViewer(c.stored));
    shell.WriteList(SampleEntries(3));
    shell.Run();
    shell.dir.Write("VXTR.LOG", kLogHeader + kAcmeRecord);
    bool clearedFirst = false;
    shell.machine.programs.whileRunning = [&](const std::vector<std::string>&) {
      clearedFirst =
          shell.Attr(1, 1) == attr::kWhiteOnBlue && shell.At(1, 1, 80) == std::string(80, ' ');
      shell.machine.pointer.present = false;  // the other program took the mouse
    };
    shell.RunKeys({key::F(1), KeyEvent::Plain('v'), key::kEnter, key::kSpace});
    if (c.run.empty()) {
      EXPECT_TRUE(shell.machine.programs.runs.empty()) << c.stored;
      continue;
    }
    std::vector<std::string> expected = c.run;
    expected.push_back((shell.dir / "VXTR.LOG").string());
    EXPECT_EQ(shell.machine.programs.runs, std::vector<std::vector<std::string>>{expected});
    EXPECT_TRUE(clearedFirst) << c.stored;
    EXPECT_FALSE(shell.program.state.mousePresent) << c.stored;  // the mouse started again
    EXPECT_NE(shell.Row(10).find("ENTER=dial  F1=options  ESC=done"), std::string::npos);
  }
}

TEST(ViewCallLog, AViewerThatDoesNotStartIsReportedUntilAKey) {
  for (ProgramRun result : {ProgramRun::NotFound, ProgramRun::NotStarted}) {
    Shell shell;
    shell.dir.Write("vxtr.cnf", SettingsWithViewer("NOVIEWER"));
    shell.WriteList(SampleEntries(3));
    shell.Run();
    shell.dir.Write("vxtr.log", kLogHeader);
    shell.machine.programs.result = result;
    EXPECT_FALSE(shell.RunKeys(kViewLog));
    const std::string text = result == ProgramRun::NotFound
                                 ? " The log viewer NOVIEWER cannot be found.  Press a key."
                                 : " The log viewer NOVIEWER cannot be started.  Press a key.";
    EXPECT_EQ(shell.Status(), text + std::string(80 - text.size(), ' '));
    EXPECT_EQ(shell.Attr(25, 1), attr::kWhiteOnBlue);
    EXPECT_EQ(shell.machine.speaker.beeps, 1);
  }
}

}  // namespace
}  // namespace vox::test
