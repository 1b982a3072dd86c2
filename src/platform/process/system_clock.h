#pragma once
// The machine's own clock: local date and time of day, and the monotonic
// clock for waits, so that waits are right across midnight and across
// changes of the wall clock.

#include <ctime>

#include "platform/process/clock.h"

namespace vox {

// A broken-down local time as a LocalTime.
LocalTime LocalTimeOf(const std::tm& local);

class SystemClock : public Clock {
 public:
  LocalTime LocalNow() override;
  int64_t NowMs() override;
  int64_t NextTickMs() override;
};

}  // namespace vox
