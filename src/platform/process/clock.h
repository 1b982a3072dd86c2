#pragma once
#include <chrono>
#include <cstdint>

namespace vox {

// The time points of the monotonic clock that Clock reads (the machine's or
// a test's fake one), in milliseconds: every wait and wake time, and a call's
// length. Not std::chrono::steady_clock's own, which no test can move.
struct MonotonicClock {
  // NOLINTBEGIN(readability-identifier-naming): std::chrono's clock requirements name these
  using duration = std::chrono::milliseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<MonotonicClock>;
  static constexpr bool is_steady = true;
  // NOLINTEND(readability-identifier-naming)
};
using MonoTime = MonotonicClock::time_point;

// The wall clock's local date and time of day, to the second. Its texts are
// made in one place only (records/date_time_texts.h).
using LocalTime = std::chrono::local_seconds;

// The system clock: the local date and time of day, and a monotonic
// millisecond count for waits (unaffected by midnight or a clock change).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime LocalNow() = 0;  // the wall clock, local time
  virtual int64_t NowMs() = 0;       // monotonic
  // The monotonic time at which LocalNow()'s second next changes.
  virtual int64_t NextTickMs() = 0;

  // NowMs and NextTickMs as typed time points.
  MonoTime Now() { return MonoTime(std::chrono::milliseconds(NowMs())); }
  MonoTime NextTick() { return MonoTime(std::chrono::milliseconds(NextTickMs())); }
};

// A time point as the millisecond count the waiter takes.
inline int64_t MonoMs(MonoTime time) { return time.time_since_epoch().count(); }

}  // namespace vox
