#include "support/fake_clock.h"

#include <ctime>

namespace vox::test {

FakeClock::FakeClock(WallClockStart start) {
  std::tm tm{};
  tm.tm_year = start.year - 1900;
  tm.tm_mon = start.month - 1;
  tm.tm_mday = start.day;
  tm.tm_hour = start.hour;
  tm.tm_min = start.minute;
  tm.tm_sec = start.second;
  startEpochMs_ = static_cast<int64_t>(timegm(&tm)) * 1000;
}

int64_t FakeClock::WallMs() const { return startEpochMs_ + (nowMs_ - kStartMs); }

// The fake wall clock counts as local time: its epoch is read as a local date.
LocalTime FakeClock::LocalNow() {
  return LocalTime(std::chrono::floor<std::chrono::seconds>(std::chrono::milliseconds(WallMs())));
}

int64_t FakeClock::NextTickMs() {
  int64_t wall = WallMs();
  int64_t next = (wall / 1000 + 1) * 1000;
  return nowMs_ + (next - wall);
}

}  // namespace vox::test
