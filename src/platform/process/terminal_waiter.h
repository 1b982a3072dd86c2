#pragma once
// Sleeping in poll() on the terminal and the watched descriptors until input
// arrives or the deadline passes. The screen goes out just before the sleep,
// so a burst of drawing reaches the terminal once.

#include <csignal>

#include <functional>
#include <optional>
#include <vector>

#include "platform/process/clock.h"
#include "platform/process/waiter.h"
#include "platform/terminal/terminal_keyboard.h"

namespace vox {

class TerminalWaiter : public Waiter {
 public:
  // present sends the screen.
  TerminalWaiter(Clock& clock, TerminalKeyboard& keyboard, std::function<void()> present);

  // Throws StopRequested (platform/process/stop_requested.h) once a stop signal has
  // come or the terminal has hung up; every later wait throws it again,
  // until TakeStop.
  void Wait(std::optional<int64_t> deadlineMs) override;
  void Watch(int fd) override;
  void Unwatch(int fd) override;
  // From now on the terminal is left out of the sleep (it may have hung up,
  // and nobody is to type any more), and only a stop signal that comes
  // after this call throws.
  void TakeStop() override;

 private:
  // -1: no deadline.
  int TimeoutMs(std::optional<int64_t> deadlineMs);
  // Returns false when the caller should go round again (a signal woke it).
  bool Sleep(std::optional<int64_t> deadlineMs, const sigset_t* sleepMask);

  Clock& clock_;
  TerminalKeyboard& keyboard_;
  std::function<void()> present_;
  std::vector<int> watched_;
  bool stopTaken_ = false;
  int stopsTaken_ = 0;  // StopSignalCount() when the stop was taken
};

}  // namespace vox
