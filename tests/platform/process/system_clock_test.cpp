#include "platform/process/system_clock.h"

#include <gtest/gtest.h>

#include <regex>

namespace vox {
namespace {

TEST(SystemClockTexts, DateAndTimeFormats) {
  struct Case {
    int year, month, day, hour, minute, second;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {2026, 1, 5, 7, 4, 9, "01-05-2026", "07:04:09"},
      {1999, 12, 31, 23, 59, 59, "12-31-1999", "23:59:59"},
  };
  for (const Case& c : cases) {
    std::tm when{};
    when.tm_year = c.year - 1900;
    when.tm_mon = c.month - 1;
    when.tm_mday = c.day;
    when.tm_hour = c.hour;
    when.tm_min = c.minute;
    when.tm_sec = c.second;
    EXPECT_EQ(FormatDateText(when), c.date);
    EXPECT_EQ(FormatTimeText(when), c.time);
  }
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
