#include "shell/dispatcher.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

#include "shell_fixture.h"

namespace vox::test {
namespace {

TEST(Dispatcher, EachTrapResumesAtItsRecoveryPoint) {
  const std::pair<Trap, Route> table[] = {
      {Trap::NotEnoughMemoryScreen, Route::NotEnoughMemoryScreen},
      {Trap::MissingFilesScreen, Route::MissingFilesScreen},
      {Trap::DiskFullScreen, Route::DiskFullScreen},
      {Trap::ConfigureDialog, Route::ConfigureDialog},
      {Trap::SampleList, Route::SampleList},
      {Trap::MainScreen, Route::MainScreenFull},
      {Trap::RestartPath, Route::RestartPath},
      {Trap::ModemPortMessage, Route::ModemPortMessage},
      {Trap::CallProgress, Route::CallProgressResume},
      {Trap::ListCreation, Route::RestartPath},
      {Trap::LogCreation, Route::CreateCallLog},
  };
  for (auto [trap, route] : table) EXPECT_EQ(RouteForTrap(trap), route);
}

TEST(Dispatcher, TheSampleListRouteReplacesTheListAndItsMarks) {
  Shell shell;
  shell.StartWithList(5);
  shell.program.state.marks = "\x10    ";
  shell.Run(Route::SampleList);
  EXPECT_EQ(shell.program.list.count(), 1);
  EXPECT_EQ(shell.program.state.marks, "");
  EXPECT_EQ(shell.program.traps.Active(), Trap::MainScreen);
}

// A failure under the modem-port trap shows the modem error line, which
// waits for Enter (other keys do nothing) and then takes the restart path.
TEST(Dispatcher, TheModemPortTrapShowsTheErrorLineUntilEnter) {
  const std::string line =
      " Modem doesn't respond to any commands. Fix and press ENTER to restart program. ";
  for (bool withEnter : {false, true}) {
    Shell shell;
    shell.StartWithList(3);
    shell.program.traps.Set(Trap::ModemPortMessage);
    shell.Press({key::kEsc, KeyEvent::Plain('x')});
    if (withEnter) shell.Press(key::kEnter);
    EXPECT_FALSE(shell.Run(RouteForTrap(shell.program.traps.Active())));
    EXPECT_EQ(shell.machine.speaker.beeps, 1);
    if (!withEnter) {
      EXPECT_EQ(shell.At(25, 1, 80), line);
      EXPECT_EQ(shell.Attr(25, 1), 31);
      EXPECT_EQ(shell.machine.keys.Remaining(), 0u);
    } else {
      EXPECT_NE(shell.At(25, 1, 80), line);  // the restart path drew the main screen again
      EXPECT_EQ(shell.program.traps.Active(), Trap::MainScreen);
    }
  }
}

// Thousands of passes through the restart path (the macro editor left with
// Esc) and the quick return (the options menu left with Esc): the dispatcher
// never nests, its frame stays where it was, and memory does not grow.
TEST(Dispatcher, LongRunsKeepABoundedStack) {
  Shell shell;
  shell.WriteSettings();
  shell.WriteList(SampleEntries(20));
  auto script = [&shell](int rounds) {
    for (int i = 0; i < rounds; ++i) {
      shell.Press({key::F(1), key::kEsc});                                 // quick return
      shell.Press({key::F(1), KeyEvent::Plain('w'), key::kEnter, key::kEsc});  // restart path
      shell.Press({KeyEvent::Plain('+')});  // marks one more entry each round
    }
  };
  constexpr int kWarmUp = 100;
  constexpr int kRounds = 3000;
  script(kWarmUp);
  shell.Run();
  const long long warmPasses = shell.program.dispatch.passes;
  const size_t warmMemory = mallinfo2().uordblks;

  script(kRounds);
  shell.Run(Route::MainScreenReentry);
  const DispatchStats& stats = shell.program.dispatch;
  EXPECT_GE(stats.passes - warmPasses, 6LL * kRounds);
  EXPECT_EQ(stats.maxDepth, 1);
  EXPECT_LE(stats.highestFrame - stats.lowestFrame, 64u);  // two entry points at most
  EXPECT_LE(mallinfo2().uordblks, warmMemory + 64 * 1024);
  EXPECT_EQ(shell.program.list.count(), 20);
  EXPECT_EQ(shell.program.state.marks, std::string(20, '\x10'));  // kept on every restart
  EXPECT_EQ(shell.At(18, 57, 12), "Version 3.00");
}

}  // namespace
}  // namespace vox::test
