// The waiter on a real terminal: a resize must never be slept through.

#include "platform/process/terminal_waiter.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <csignal>

#include <string>

#include "platform/process/stop_requested.h"
#include "platform/process/system_clock.h"
#include "platform/terminal/terminal_session.h"
#include "support/pty_terminal.h"

namespace vox::test {
namespace {

// The terminal's size-change signal comes while the screen goes out, after
// the last look at the keys and before the sleep: the wait must still see
// the new size rather than sleep until the next key.
int ResizeJustBeforeTheSleep(int reportFd) {
  auto session = TerminalSession::Open();  // curses up, with its resize handler
  SystemClock clock;
  TerminalKeyboard keyboard([reportFd] { Report(reportFd, "resized"); });
  bool raised = false;
  TerminalWaiter waiter(clock, keyboard, [&raised] {
    if (!raised) raise(SIGWINCH);
    raised = true;
  });
  Report(reportFd, "ready");
  // As the program's waits do: a wait may end for input that is no key.
  while (!keyboard.ReadKey()) waiter.Wait(std::nullopt);
  return 0;
}

TEST(TerminalWaiterTest, ResizeThatComesJustBeforeTheSleepIsNotMissed) {
  PtyTerminal terminal;
  // Nothing but the key below is typed: an answer to the question of what
  // the terminal is would end the sleep by itself, a resize slept through or not.
  terminal.ScriptIdentityAnswers();
  terminal.Start({{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}}, ResizeJustBeforeTheSleep);
  ASSERT_EQ(terminal.NextReport(), "ready");
  EXPECT_EQ(terminal.NextReport(2000), "resized");
  terminal.Send("x");
  auto end = terminal.WaitForEnd();
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->exited && end->code == 0);
}

// A stop signal ends every wait until the program takes it (on its way out,
// to end a call on the line); then the waits go on, until another comes.
int WaitsAfterATakenStop(int reportFd) {
  auto session = TerminalSession::Open();
  SystemClock clock;
  TerminalKeyboard keyboard([] {});
  TerminalWaiter waiter(clock, keyboard, [] {});
  auto signalOfWait = [&] {
    try {
      waiter.Wait(clock.NowMs());  // the deadline is now: no sleep
    } catch (const StopRequested& stop) {
      return stop.signal;
    }
    return 0;
  };
  raise(SIGTERM);
  std::string seen = std::to_string(signalOfWait()) + " " + std::to_string(signalOfWait());
  waiter.TakeStop();
  seen += " " + std::to_string(signalOfWait());
  raise(SIGHUP);
  seen += " " + std::to_string(signalOfWait());
  Report(reportFd, seen);
  return 0;
}

TEST(TerminalWaiterTest, AStopEndsEveryWaitUntilItIsTakenAndAnotherComes) {
  PtyTerminal terminal;
  terminal.Start({{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}}, WaitsAfterATakenStop);
  EXPECT_EQ(terminal.NextReport(), std::to_string(SIGTERM) + " " + std::to_string(SIGTERM) + " 0 " +
                                       std::to_string(SIGHUP));
  auto end = terminal.WaitForEnd();
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->exited && end->code == 0);
}

}  // namespace
}  // namespace vox::test
