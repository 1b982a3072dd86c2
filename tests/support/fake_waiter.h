#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/process/waiter.h"
#include "support/fake_clock.h"
#include "support/scripted_keyboard.h"

namespace vox::test {

// Thrown when the program would sleep for ever: the key script is used up and
// nothing else is due. Tests run a screen "until idle" and catch this.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("key script ended while the program waits for input") {}
};

// Thrown when the program spins: the waiter returned again and again at once
// (a key due, or a watched descriptor with unread data) while the program
// neither read a key nor let the clock move. The real poll would return at
// once as well, and the program would burn the processor.
struct WaitSpins : std::logic_error {
  WaitSpins() : std::logic_error("the program keeps waking without sleeping: a busy loop") {}
};

// Something that produces input at a known fake time (the simulated modem).
class TimedSource {
 public:
  virtual ~TimedSource() = default;
  virtual std::optional<int64_t> NextEventMs() = 0;
};

// Sleeping without sleeping: moves the fake clock straight to the next moment
// something can happen (a scripted key, a modem reply, the caller's deadline).
class FakeWaiter : public Waiter {
 public:
  FakeWaiter(FakeClock& clock, ScriptedKeyboard& keyboard) : clock_(clock), keyboard_(keyboard) {}

  void Wait(std::optional<int64_t> deadlineMs) override;
  void Watch(int fd) override { watched_.insert(fd); }
  void Unwatch(int fd) override { watched_.erase(fd); }

  // A descriptor the program may watch (the simulated modem's): while it is
  // watched and hasUnreadData says so, a wait returns at once without moving
  // the clock, as poll() on a readable descriptor does.
  void AttachDescriptor(int fd, std::function<bool()> hasUnreadData) {
    descriptors_[fd] = std::move(hasUnreadData);
  }
  void DetachDescriptor(int fd) { descriptors_.erase(fd); }
  bool Watching(int fd) const { return watched_.count(fd) != 0; }

  // From now on a wait with nothing left to come (the key script used up)
  // ends as a stop signal arriving then would: it throws StopRequested.
  void StopWhenIdle(int signal) { stopSignal_ = signal; }

  void AddSource(TimedSource* source) { sources_.push_back(source); }
  void RemoveSource(TimedSource* source);

  int64_t Waits() const { return waits_; }
  // Returns in a row that neither moved the clock nor followed a key read;
  // this many of them is a busy loop (WaitSpins).
  static constexpr int kSpinLimit = 1000;

  // Waits without any deadline: the program sleeping until a key, as an idle
  // screen without a clock should.
  int64_t IdleWaits() const { return idleWaits_; }

 private:
  FakeClock& clock_;
  ScriptedKeyboard& keyboard_;
  std::vector<TimedSource*> sources_;
  bool WatchedHasData() const;
  void CountSpin();

  std::set<int> watched_;
  std::map<int, std::function<bool()>> descriptors_;
  int64_t waits_ = 0;
  int stillReturns_ = 0;
  int64_t lastNowMs_ = -1;
  size_t lastKeysLeft_ = 0;
  int64_t idleWaits_ = 0;
  int stopSignal_ = 0;
};

}  // namespace vox::test
