/*
 * Checks that the notice about a small terminal shortens to fit its width.
 */
#include <gtest/gtest.h>

#include "platform/terminal/terminal_display.h"

namespace vox {
namespace {

TEST(TooSmallText, FitsTheTerminalItDescribes) {
  EXPECT_EQ(TooSmallText(79, 25),
            "Voxtrel needs a terminal of at least 80 x 25; this one is 79 x 25.");
  EXPECT_EQ(TooSmallText(40, 12), "Voxtrel needs 80 x 25, not 40 x 12.");
  // The short wording with two-digit sizes takes exactly 35 columns, so the loop starts there.
  for (int cols = 35; cols < 80; ++cols)
    EXPECT_LE(static_cast<int>(TooSmallText(cols, 24).size()), cols) << cols;
}

}  // namespace
}  // namespace vox
