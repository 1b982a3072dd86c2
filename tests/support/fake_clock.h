#pragma once
#include <cstdint>

#include "platform/process/clock.h"

namespace vox::test {

// The local date and time of day a fake clock starts at.
struct WallClockStart {
  int year = 2026;
  int month = 12;
  int day = 30;
  int hour = 10;
  int minute = 0;
  int second = 0;
};

// A clock that only moves when a test (or the fake waiter) moves it. The wall
// clock is the start time plus the monotonic time elapsed.
class FakeClock : public Clock {
 public:
  // Starts at the given local date and time, monotonic time 1000000 ms.
  explicit FakeClock(WallClockStart start = {});
  LocalTime LocalNow() override;
  int64_t NowMs() override { return nowMs_; }
  int64_t NextTickMs() override;

  void AdvanceMs(int64_t ms) { nowMs_ += ms; }
  void AdvanceSeconds(int64_t s) { nowMs_ += s * 1000; }
  void SetNowMs(int64_t ms) { nowMs_ = ms; }
  // The wall clock set on or back (a clock step, summer time) by ms; the
  // monotonic clock does not move.
  void StepWallClockMs(int64_t ms) { startEpochMs_ += ms; }
  int64_t StartMs() const { return kStartMs; }
  int64_t ElapsedMs() const { return nowMs_ - kStartMs; }

 private:
  static constexpr int64_t kStartMs = 1000000;
  int64_t WallMs() const;
  int64_t startEpochMs_;
  int64_t nowMs_ = kStartMs;
};

}  // namespace vox::test
