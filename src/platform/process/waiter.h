#pragma once
#include <cstdint>
#include <optional>

namespace vox {

// The one place where the program sleeps. Wait() returns when a key may be
// waiting, when a watched descriptor (the serial port) has data, or when the
// monotonic deadline is reached. Without a deadline it sleeps until input.
// Callers re-check their own conditions after every return.
class Waiter {
 public:
  virtual ~Waiter() = default;
  virtual void Wait(std::optional<int64_t> deadlineMs) = 0;
  virtual void Watch(int fd) = 0;
  virtual void Unwatch(int fd) = 0;
  // A stop request (platform/process/stop_requested.h) has been caught and
  // the program is on its way out: the waits that end a call on the line
  // still sleep, on the watched descriptors and the deadline only, and the
  // request already taken no longer ends them; a further stop signal does.
  virtual void TakeStop() {}
};

// Watches a descriptor for as long as it lives (none when fd is negative),
// so that the waits of one loop also wake for its data.
class ScopedWatch {
 public:
  ScopedWatch(Waiter& waiter, int fd) : waiter_(waiter), fd_(fd) {
    if (fd_ >= 0) waiter_.Watch(fd_);
  }
  ~ScopedWatch() {
    if (fd_ >= 0) waiter_.Unwatch(fd_);
  }
  ScopedWatch(const ScopedWatch&) = delete;
  ScopedWatch& operator=(const ScopedWatch&) = delete;

 private:
  Waiter& waiter_;
  int fd_;
};

}  // namespace vox
