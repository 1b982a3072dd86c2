#pragma once
#include <cstdint>
#include <string>

namespace vox {

// The system clock: the date and time of day as texts, and a monotonic
// millisecond count for waits (unaffected by midnight or a clock change).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string DateText() = 0;  // "mm-dd-yyyy"
  virtual std::string TimeText() = 0;  // "hh:mm:ss", 24-hour
  virtual int64_t NowMs() = 0;         // monotonic
  // The monotonic time at which TimeText() next changes.
  virtual int64_t NextTickMs() = 0;
};

}  // namespace vox
