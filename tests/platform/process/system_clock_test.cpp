/*
 * Checks that a broken-down std::tm becomes the same local time as one built from std::chrono's
 * calendar types, then holds a live clock against the system's own. The live checks are bounds,
 * not exact values, because time moves on between two readings.
 */
#include "platform/process/system_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace vox {
namespace {

TEST(SystemClock, BrokenDownLocalTimes) {
  struct Case {
    int year, month, day, hour, minute, second;
  };
  const Case cases[] = {{2026, 1, 5, 7, 4, 9}, {1999, 12, 31, 23, 59, 59}, {2024, 2, 29, 0, 0, 0}};
  for (const Case& c : cases) {
    // std::tm counts years from 1900 and months from 0, so 29 February 2024 goes in as 124, 1, 29.
    std::tm when{};
    when.tm_year = c.year - 1900;
    when.tm_mon = c.month - 1;
    when.tm_mday = c.day;
    when.tm_hour = c.hour;
    when.tm_min = c.minute;
    when.tm_sec = c.second;
    using namespace std::chrono;
    const LocalTime expected = local_days{year{c.year} / c.month / c.day} + hours{c.hour} +
                               minutes{c.minute} + seconds{c.second};
    EXPECT_EQ(LocalTimeOf(when), expected) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(SystemClock, LiveTextsAndTicks) {
  SystemClock clock;
  // The local time is the system's: within a second of what std::time says.
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const auto apart = clock.LocalNow() - LocalTimeOf(local);
  EXPECT_LE(std::chrono::abs(apart), std::chrono::seconds(1));
  // Read before the tick: a tick ahead of the clock's later reading is then ahead of now too.
  int64_t now = clock.NowMs();
  int64_t tick = clock.NextTickMs();
  EXPECT_GT(tick, now);
  EXPECT_LE(tick, now + 1002);
  EXPECT_GE(clock.NowMs(), now);
}

}  // namespace
}  // namespace vox
