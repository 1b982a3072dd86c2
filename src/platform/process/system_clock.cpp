#include "platform/process/system_clock.h"

namespace vox {

namespace {

// From the precise wall clock, the one NextTickMs counts on: std::time reads
// a coarse clock that lags by up to a few milliseconds, so a wake-up just
// after the second turned would still find the old second and skip the new.
std::tm BrokenLocalNow() {
  timespec wall{};
  clock_gettime(CLOCK_REALTIME, &wall);
  std::time_t now = wall.tv_sec;
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

constexpr int64_t kNsPerMs = 1'000'000;
constexpr int64_t kNsPerSecond = 1'000'000'000;

}  // namespace

LocalTime LocalTimeOf(const std::tm& local) {
  using namespace std::chrono;
  const local_days day{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
  return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

LocalTime SystemClock::LocalNow() { return LocalTimeOf(BrokenLocalNow()); }

int64_t SystemClock::NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / kNsPerMs;
}

int64_t SystemClock::NextTickMs() {
  timespec wall{};
  clock_gettime(CLOCK_REALTIME, &wall);
  int64_t msToNextSecond = (kNsPerSecond - wall.tv_nsec + kNsPerMs - 1) / kNsPerMs;
  // One millisecond late rather than early: a wake-up just before the second
  // changes would find the old time text and have to sleep again at once.
  return NowMs() + msToNextSecond + 1;
}

}  // namespace vox
