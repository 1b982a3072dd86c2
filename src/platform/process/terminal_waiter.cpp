#include "platform/process/terminal_waiter.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include "platform/process/stop_requested.h"
#include "platform/process/terminal_signals.h"

namespace vox {

namespace {

// A descriptor that was closed or hung up stays "ready" for ever with
// nothing to read; watching it on would turn every wait into a spin. Its
// owner finds out on its next read.
bool IsDead(short revents) {
  if (revents & POLLNVAL) return true;
  return (revents & (POLLHUP | POLLERR)) && !(revents & POLLIN);
}

}  // namespace

TerminalWaiter::TerminalWaiter(Clock& clock, TerminalKeyboard& keyboard,
                               std::function<void()> present)
    : clock_(clock), keyboard_(keyboard), present_(std::move(present)) {}

void TerminalWaiter::Watch(int fd) {
  if (std::find(watched_.begin(), watched_.end(), fd) == watched_.end()) watched_.push_back(fd);
}

void TerminalWaiter::Unwatch(int fd) {
  watched_.erase(std::remove(watched_.begin(), watched_.end(), fd), watched_.end());
}

int TerminalWaiter::TimeoutMs(std::optional<int64_t> deadlineMs) {
  if (!deadlineMs) return -1;
  int64_t left = *deadlineMs - clock_.NowMs();
  return static_cast<int>(std::clamp<int64_t>(left, 0, INT_MAX));
}

bool TerminalWaiter::Sleep(std::optional<int64_t> deadlineMs, const sigset_t* sleepMask) {
  std::vector<pollfd> fds;
  // After a stop was taken the terminal is not looked at: a negative
  // descriptor is one poll leaves out.
  fds.push_back({stopTaken_ ? -1 : STDIN_FILENO, POLLIN, 0});
  for (int fd : watched_) fds.push_back({fd, POLLIN, 0});

  int timeout = TimeoutMs(deadlineMs);
  timespec span{timeout / 1000, (timeout % 1000) * 1'000'000L};
  int ready = ppoll(fds.data(), fds.size(), timeout < 0 ? nullptr : &span, sleepMask);
  if (ready < 0) return errno != EINTR || TimeoutMs(deadlineMs) == 0;
  // A terminal that hung up stays "ready" for ever; waiting on would spin.
  // Nobody is left to use the program, so it ends as on SIGHUP.
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) throw StopRequested{SIGHUP};
  for (size_t i = 1; i < fds.size(); ++i)
    if (IsDead(fds[i].revents)) Unwatch(fds[i].fd);
  return true;
}

void TerminalWaiter::Wait(std::optional<int64_t> deadlineMs) {
  StopSignalHold hold;
  for (;;) {
    if (StopSignalCount() > stopsTaken_) throw StopRequested{PendingStopSignal()};
    bool keysWaiting = !stopTaken_ && keyboard_.Drain();
    present_();
    if (keysWaiting) return;
    // The start of a split answer from the terminal is held a moment; when
    // the rest does not come it is keys after all.
    std::optional<int64_t> keyboardWake = keyboard_.WakeMs();
    if (keyboardWake && (!deadlineMs || *keyboardWake < *deadlineMs)) {
      Sleep(keyboardWake, hold.SleepMask());
      continue;
    }
    if (Sleep(deadlineMs, hold.SleepMask())) return;
  }
}

void TerminalWaiter::TakeStop() {
  stopTaken_ = true;
  stopsTaken_ = StopSignalCount();
}

}  // namespace vox
