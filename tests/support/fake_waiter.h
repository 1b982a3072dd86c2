#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/waiter.h"
#include "support/fake_clock.h"
#include "support/scripted_keyboard.h"

namespace vox::test {

// Thrown when the program would sleep for ever: the key script is used up and
// nothing else is due. Tests run a screen "until idle" and catch this.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("key script ended while the program waits for input") {}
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
  void Watch(int) override {}
  void Unwatch(int) override {}

  // From now on a wait with nothing left to come (the key script used up)
  // ends as a stop signal arriving then would: it throws StopRequested.
  void StopWhenIdle(int signal) { stopSignal_ = signal; }

  void AddSource(TimedSource* source) { sources_.push_back(source); }
  void RemoveSource(TimedSource* source);

  int64_t Waits() const { return waits_; }
  // Waits without any deadline: the program sleeping until a key, as an idle
  // screen without a clock should.
  int64_t IdleWaits() const { return idleWaits_; }

 private:
  FakeClock& clock_;
  ScriptedKeyboard& keyboard_;
  std::vector<TimedSource*> sources_;
  int64_t waits_ = 0;
  int64_t idleWaits_ = 0;
  int stopSignal_ = 0;
};

}  // namespace vox::test
