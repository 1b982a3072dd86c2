#pragma once
// The machine's own clock: local date and time of day for the texts, and the
// monotonic clock for waits, so that waits are right across midnight and
// across changes of the wall clock.

#include <ctime>
#include <string>

#include "platform/process/clock.h"

namespace vox {

std::string FormatDateText(const std::tm& local);  // "mm-dd-yyyy"
std::string FormatTimeText(const std::tm& local);  // "hh:mm:ss"

class SystemClock : public Clock {
 public:
  std::string DateText() override;
  std::string TimeText() override;
  int64_t NowMs() override;
  int64_t NextTickMs() override;
};

}  // namespace vox
