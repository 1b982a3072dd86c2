#include "records/date_time_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace vox {
namespace {

struct TextCase {
  std::string input;
  std::string expected;  // after ZerosToLetterO
};

// The system's date and time texts of a local time.
TEST(DateTimeTexts, SystemDateAndTime) {
  using namespace std::chrono;
  struct Case {
    LocalTime when;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {local_days{year{2026} / 1 / 5} + hours{7} + minutes{4} + seconds{9}, "01-05-2026",
       "07:04:09"},
      {local_days{year{1999} / 12 / 31} + hours{23} + minutes{59} + seconds{59}, "12-31-1999",
       "23:59:59"},
      {local_days{year{987} / 2 / 28}, "02-28-0987", "00:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateText(c.when), c.date);
    EXPECT_EQ(TimeText(c.when), c.time);
  }
}

TEST(DateTimeTexts, ShortDate) {
  const TextCase cases[] = {
      {"10-05-2000", "Oct  5, 2OOO"}, {"10-25-2000", "Oct 25, 2OOO"},
      {"01-01-1999", "Jan  1, 1999"}, {"12-31-1994", "Dec 31, 1994"},
      {"00-15-2001", "Jan 15, 2OO1"},  // months outside 1..12 read as January
      {"13-15-2001", "Jan 15, 2OO1"}, {"xx-09-2001", "Jan  9, 2OO1"},
  };
  for (const auto& c : cases) {
    std::string text = FormatShortDate(c.input);
    EXPECT_EQ(ZerosToLetterO(text), c.expected) << c.input;
    EXPECT_EQ(text.size(), 12u) << c.input;
  }
}

TEST(DateTimeTexts, LongDate) {
  const TextCase cases[] = {
      {"10-05-2000", "  October 5, 2OOO"},  {"12-25-1994", " December 25, 1994"},
      {"09-30-2001", "September 3O, 2OO1"}, {"05-01-2026", "      May 1, 2O26"},
      {"02-28-2026", " February 28, 2O26"}, {"99-07-2026", "  January 7, 2O26"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZerosToLetterO(FormatLongDate(c.input)), c.expected) << c.input;
  }
}

TEST(DateTimeTexts, Clock) {
  const TextCase cases[] = {
      {"00:07:30", "12:O7:3O am"}, {"00:00:00", "12:OO:OO am"}, {"09:05:07", " 9:O5:O7 am"},
      {"11:59:59", "11:59:59 am"}, {"12:00:00", "12:OO:OO pm"}, {"12:59:59", "12:59:59 pm"},
      {"13:00:00", " 1:OO:OO pm"}, {"13:45:09", " 1:45:O9 pm"}, {"23:59:59", "11:59:59 pm"},
  };
  for (const auto& c : cases) {
    std::string text = FormatClock(c.input);
    EXPECT_EQ(ZerosToLetterO(text), c.expected) << c.input;
    EXPECT_EQ(text.size(), 11u) << c.input;
  }
}

TEST(DateTimeTexts, Duration) {
  struct Case {
    long long seconds;
    std::string expected;
  };
  const Case cases[] = {
      {0, "OO:OO:OO"},       {3725, "O1:O2:O5"},           {59, "OO:OO:59"},
      {3599, "OO:59:59"},    {36000, "1O:OO:OO"},          {359999, "99:59:59"},
      {360000, "1OO:OO:OO"}, {3600000 + 61, "1OOO:O1:O1"}, {-5, "OO:OO:OO"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CallLengthText(std::chrono::seconds(c.seconds)), c.expected) << c.seconds;
}

TEST(DateTimeTexts, ZerosToLetterOKeepsEverythingElse) {
  const TextCase cases[] = {
      {"", ""},
      {"000", "OOO"},
      {"12:34:56 pm", "12:34:56 pm"},
      {"\xB3 10-20", "\xB3 1O-2O"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZerosToLetterO(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace vox
