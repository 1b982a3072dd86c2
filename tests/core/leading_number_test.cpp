/*
 * Checks a lenient number reader, which gives 0 for text with no number at its start and drops
 * whatever follows the number, and a rounding that holds its result within two bounds.
 */
#include "core/leading_number.h"

#include <gtest/gtest.h>

#include <climits>

namespace vox {
namespace {

TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"", 0},        {"abc", 0},  {"2", 2},   {" 12", 12}, {"   7  ", 7},    {"2x", 2},
      {"-3.5", -3.5}, {"+4", 4},   {" 1 ", 1}, {"1 2", 1},  {"0.25s", 0.25},  {".5", 0.5},
      {"-", 0},       {"12.", 12}, {"3-4", 3}, {"\t9", 9},  {"99999", 99999}, {"1e3", 1},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
}

TEST(LeadingNumber, RoundWithin) {
  struct Case {
    double value;
    long long expected;
  };
  // Halves round away from zero, 2.5 to 3 and -2.5 to -3, and a value past a bound gives that
  // bound, so 1e30 gives 32767.
  const Case cases[] = {
      {2.4, 2},      {2.5, 3},        {-2.5, -3},         {32767.4, 32767},
      {1e30, 32767}, {-1e30, -32768}, {-32768.6, -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundWithin(c.value, -32768, 32767), c.expected) << c.value;
  EXPECT_EQ(RoundWithin(1e300, INT_MIN, INT_MAX), INT_MAX);
}

}  // namespace
}  // namespace vox
