#include "shell/dispatcher.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "core/failure.h"

#include "shell_fixture.h"

namespace vox::test {
namespace {

// Fails the program's next sleep (its first wait for a key) once.
class FailingWait : public TimedSource {
 public:
  explicit FailingWait(std::function<void()> fail) : fail_(std::move(fail)) {}
  std::optional<int64_t> NextEventMs() override {
    if (fail_) std::exchange(fail_, nullptr)();
    return std::nullopt;
  }

 private:
  std::function<void()> fail_;
};

[[noreturn]] void FailRuntime() { throw RuntimeFailure("the disk went away"); }

struct TrapCase {
  Trap trap;
  int row;           // where the recovery point shows itself
  std::string text;  // on that row
};

// The main screen of a three-entry list waits for a key; the list file has
// grown to five entries meanwhile. A failure in that wait resumes where the
// active trap says, as the user sees it.
TEST(Dispatcher, AFailureResumesWhereTheActiveTrapSays) {
  const TrapCase cases[] = {
      {Trap::MainScreen, 22, " Total entries: 3 "},   // the list in memory, the version box redrawn
      {Trap::RestartPath, 22, " Total entries: 5 "},  // the list read again
      {Trap::SampleList, 12, "Sample Entry"},
      {Trap::ConfigureDialog, 1, "Configure Voxtrel"},
      {Trap::MissingFilesScreen, 11, "PROBLEM!  You are either in the wrong"},
      {Trap::NotEnoughMemoryScreen, 11, "PROBLEM!  Voxtrel requires more free"},
      {Trap::DiskFullScreen, 11, "PROBLEM!  Your disk is full.  This"},
      {Trap::ModemPortMessage, 25, " Modem doesn't respond to any commands."},
  };
  for (const TrapCase& c : cases) {
    Shell shell;
    shell.StartWithList(3);
    shell.WriteList(SampleEntries(5));
    shell.machine.screen.Fill({17, 49, 32, 7}, 'x', attr::kGreyOnBlack);  // over the version box
    shell.program.traps.Set(c.trap);
    FailingWait failure(FailRuntime);
    shell.machine.waiter.AddSource(&failure);
    shell.Run(Route::MainScreenReentry);
    EXPECT_NE(shell.Row(c.row).find(c.text), std::string::npos)
        << static_cast<int>(c.trap) << ": " << shell.Row(c.row);
    if (c.trap == Trap::MainScreen || c.trap == Trap::RestartPath) {
      EXPECT_EQ(shell.At(18, 57, 12), "Version 3.00") << static_cast<int>(c.trap);
    }
  }
}

// Every kind of failure the run time raises goes to the trap: the program's
// own, memory running out, and the file system's and streams' errors.
TEST(Dispatcher, EveryKindOfFailureGoesToTheTrap) {
  const std::function<void()> failures[] = {
      FailRuntime,
      [] { throw std::bad_alloc(); },
      [] { throw std::system_error(std::make_error_code(std::errc::io_error)); },
  };
  for (const auto& fail : failures) {
    Shell shell;
    shell.StartWithList(3);
    shell.program.traps.Set(Trap::ConfigureDialog);
    FailingWait failure(fail);
    shell.machine.waiter.AddSource(&failure);
    EXPECT_FALSE(shell.Run(Route::MainScreenReentry));
    EXPECT_NE(shell.Row(1).find("Configure Voxtrel"), std::string::npos);
  }
}

// Fails every sleep of the program: the main screen can never read a key.
class AlwaysFailingWait : public TimedSource {
 public:
  std::optional<int64_t> NextEventMs() override { FailRuntime(); }
};

// A recovery point that leads back into the same failure, each time
// completing its own part first, must not turn for ever: the run ends on
// the missing-files screen.
TEST(Dispatcher, AFailureThatComesBackAfterEveryRecoveryEndsTheRun) {
  for (Trap trap : {Trap::MainScreen, Trap::RestartPath}) {
    Shell shell;
    shell.StartWithList(3);
    shell.program.traps.Set(trap);
    AlwaysFailingWait failure;
    shell.machine.waiter.AddSource(&failure);
    EXPECT_TRUE(shell.Run(Route::MainScreenReentry)) << static_cast<int>(trap);
    EXPECT_NE(shell.Row(11).find("PROBLEM!  You are either in the wrong"), std::string::npos);
  }
}

// The mark of a one-entry list does not pass to the sample that replaces it.
TEST(Dispatcher, TheSampleListRouteReplacesTheListAndItsMarks) {
  Shell shell;
  shell.StartWithList(1);
  shell.RunKeys({KeyEvent::Plain('+'), key::kTab});
  ASSERT_EQ(shell.At(12, 3, 1), "\u25BA");
  shell.Run(Route::SampleList);
  EXPECT_EQ(shell.At(12, 3, 13), " Sample Entry");
  EXPECT_NE(shell.Row(22).find(" Total entries: 1 "), std::string::npos);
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
      EXPECT_EQ(shell.Attr(25, 1), attr::kWhiteOnBlue);
      EXPECT_EQ(shell.machine.keys.Remaining(), 0u);
    } else {
      EXPECT_NE(shell.At(25, 1, 80), line);  // the restart path drew the main screen again
      EXPECT_EQ(shell.program.traps.Active(), Trap::MainScreen);
    }
  }
}

// Thousands of passes through the restart path (the macro editor left with
// Esc) and the quick return (the options menu left with Esc): no handler
// ever runs inside another, so the stack stays as deep as one handler.
TEST(Dispatcher, LongRunsKeepABoundedStack) {
  Shell shell;
  shell.WriteSettings();
  shell.WriteList(SampleEntries(20));
  auto script = [&shell](int rounds) {
    for (int i = 0; i < rounds; ++i) {
      shell.Press({key::F(1), key::kEsc});                                     // quick return
      shell.Press({key::F(1), KeyEvent::Plain('w'), key::kEnter, key::kEsc});  // restart path
      shell.Press({KeyEvent::Plain('+')});  // marks one more entry each round
    }
  };
  constexpr int kWarmUp = 100;
  constexpr int kRounds = 3000;
  script(kWarmUp);
  shell.Run();
  const long long warmPasses = shell.program.dispatch.passes;

  script(kRounds);
  shell.Run(Route::MainScreenReentry);
  const DispatchStats& stats = shell.program.dispatch;
  EXPECT_GE(stats.passes - warmPasses, 6LL * kRounds);
  EXPECT_EQ(stats.maxDepth, 1);
  EXPECT_EQ(stats.depth, 0);
  EXPECT_EQ(shell.program.list.count(), 20);
  EXPECT_EQ(shell.program.state.marks, std::vector<bool>(20, true));  // kept on every restart
  EXPECT_EQ(shell.At(18, 57, 12), "Version 3.00");
}

// A stop signal while the program waits is no failure: no trap runs (no
// problem screen, no restart), the run ends and says which signal it was.
TEST(Dispatcher, AStopSignalEndsTheRunWithoutATrap) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    Shell shell;
    shell.WriteSettings();
    shell.WriteList(SampleEntries(3));
    shell.machine.waiter.StopWhenIdle(sig);
    ASSERT_TRUE(shell.Run());
    EXPECT_EQ(shell.program.stopSignal, sig);
    EXPECT_TRUE(shell.program.problemLines.empty());
    EXPECT_EQ(shell.program.dispatch.depth, 0);
    // Nothing ran after the main screen's wait: neither a shutdown nor a
    // problem screen cleared it.
    EXPECT_EQ(shell.At(18, 57, 12), "Version 3.00");
  }
}

}  // namespace
}  // namespace vox::test
