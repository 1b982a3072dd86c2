#include "support/fake_clock.h"

#include <cstdio>
#include <ctime>

namespace vox::test {

FakeClock::FakeClock(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  startEpochMs_ = static_cast<int64_t>(timegm(&tm)) * 1000;
}

int64_t FakeClock::WallMs() const { return startEpochMs_ + (nowMs_ - kStartMs); }

static std::tm Broken(int64_t epochMs) {
  std::time_t t = static_cast<std::time_t>(epochMs / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

std::string FakeClock::DateText() {
  std::tm tm = Broken(WallMs());
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return text;
}

std::string FakeClock::TimeText() {
  std::tm tm = Broken(WallMs());
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

int64_t FakeClock::NextTickMs() {
  int64_t wall = WallMs();
  int64_t next = (wall / 1000 + 1) * 1000;
  return nowMs_ + (next - wall);
}

}  // namespace vox::test
