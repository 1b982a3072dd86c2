/*
 * Checks the date and time texts: month-day-year with dashes and 24-hour time with colons, each
 * field padded with zeros. Fixed times pin the exact texts, while the live clock is held only to
 * their shape and to the order of its ticks.
 */
#include "platform/system_clock.h"

#include <gtest/gtest.h>

#include <regex>

namespace vox {
namespace {

TEST(SystemClockTexts, DateAndTimeFormats) {
  // tm_year counts from 1900 and tm_mon from 0, so January is 0 and December 11.
  std::tm morning{};
  morning.tm_year = 2026 - 1900;
  morning.tm_mon = 0;
  morning.tm_mday = 5;
  morning.tm_hour = 7;
  morning.tm_min = 4;
  morning.tm_sec = 9;
  EXPECT_EQ(FormatDateText(morning), "01-05-2026");
  EXPECT_EQ(FormatTimeText(morning), "07:04:09");

  std::tm lastSecond{};
  lastSecond.tm_year = 1999 - 1900;
  lastSecond.tm_mon = 11;
  lastSecond.tm_mday = 31;
  lastSecond.tm_hour = 23;
  lastSecond.tm_min = 59;
  lastSecond.tm_sec = 59;
  EXPECT_EQ(FormatDateText(lastSecond), "12-31-1999");
  EXPECT_EQ(FormatTimeText(lastSecond), "23:59:59");
}

TEST(SystemClock, LiveTextsAndTicks) {
  SystemClock clock;
  EXPECT_TRUE(std::regex_match(clock.DateText(), std::regex(R"(\d\d-\d\d-\d{4})")));
  EXPECT_TRUE(std::regex_match(clock.TimeText(), std::regex(R"(\d\d:\d\d:\d\d)")));
  int64_t now = clock.NowMs();
  int64_t tick = clock.NextTickMs();
  EXPECT_GT(tick, now);
  EXPECT_LE(tick, now + 1002);
  EXPECT_GE(clock.NowMs(), now);
}

}  // namespace
}  // namespace vox
