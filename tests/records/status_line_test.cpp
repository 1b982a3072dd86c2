/*
 * Draws the date and clock fields of row 25 on a fake machine with a set clock, then reads back
 * text, colours and cursor. The date is right-aligned against column 58, so its left bar moves
 * with the text length, while the clock keeps fixed columns. Expected texts have a capital O where
 * a zero would stand.
 */
#include "records/status_line.h"

#include <gtest/gtest.h>

#include "screen/colours.h"
#include "support/fake_devices.h"

namespace vox {
namespace {

TEST(StatusLine, DateEndsInColumn58) {
  struct Case {
    int month, day;
    int barCol;
    const char* date;
  };
  // A two-digit day takes one more column, so the bar moves left from 39 to 38.
  const Case cases[] = {
      {10, 5, 39, "  October 5, 2OOO"},
      {12, 25, 38, " December 25, 2OOO"},
  };
  for (const auto& c : cases) {
    test::FakeMachine m;
    m.clock = test::FakeClock({.year = 2000, .month = c.month, .day = c.day, .hour = 10});
    ShowStatusDate(m.screen, m.clock);
    EXPECT_EQ(m.TextAt({25, c.barCol}, 3), "\u2502  ");
    EXPECT_EQ(m.TextAt({25, c.barCol + 3}, 58 - c.barCol - 2), c.date);
    for (int col = c.barCol; col <= 58; ++col)
      EXPECT_EQ(m.AttrAt(25, col), attr::kWhiteOnBlue) << col;
    EXPECT_EQ(m.CharAt(25, 59), ' ');
    EXPECT_EQ(m.AttrAt(25, 59), attr::kGreyOnBlack) << "nothing written after the date";
    EXPECT_FALSE(m.screen.Cursor().visible);
  }
}

TEST(StatusLine, ClockFillsColumns61To79) {
  test::FakeMachine m;
  m.clock =
      test::FakeClock({.year = 2026, .month = 1, .day = 9, .hour = 13, .minute = 45, .second = 9});
  // This one call draws the date field as well as the time.
  ShowStatusClock(m.screen, m.clock);
  EXPECT_EQ(m.TextAt({25, 39}, 20), "\u2502    January 9, 2O26");
  EXPECT_EQ(m.TextAt({25, 61}, 19), "\u2502 Time:  1:45:O9 pm");
  for (int col = 61; col <= 79; ++col) EXPECT_EQ(m.AttrAt(25, col), attr::kWhiteOnBlue) << col;
  EXPECT_EQ(m.AttrAt(25, 80), attr::kGreyOnBlack);
  EXPECT_FALSE(m.screen.Cursor().visible);
}

TEST(StatusLine, ShrinkingDateLeavesNoStaleBar) {
  test::FakeMachine m;
  m.clock = test::FakeClock(
      {.year = 2026, .month = 1, .day = 31, .hour = 23, .minute = 59, .second = 59});
  m.screen.PutText(25, 1, "Call timer: OO:OO:OO  ", attr::kWhiteOnBlue);
  ShowStatusClock(m.screen, m.clock);
  // The 31st puts the bar in column 38; on the 1st it belongs in 39, so column 38 has to be
  // blanked.
  EXPECT_EQ(m.TextAt({25, 38}, 3), "\u2502  ");
  m.clock.AdvanceSeconds(1);  // February 1st: one digit less
  ShowStatusClock(m.screen, m.clock);
  EXPECT_EQ(m.TextAt({25, 38}, 21), " \u2502   February 1, 2O26");
  EXPECT_EQ(m.AttrAt(25, 38), attr::kWhiteOnBlue);
  EXPECT_EQ(m.TextAt({25, 1}, 22), "Call timer: OO:OO:OO  ") << "text left of the date field stays";
  // The hour is right-aligned too: 12 starts in column 69, where a one-digit hour leaves a blank.
  EXPECT_EQ(m.TextAt({25, 69}, 11), "12:OO:OO am");
}

}  // namespace
}  // namespace vox
