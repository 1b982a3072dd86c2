/*
 * Checks where the screen of 25 rows and 80 columns lands in a terminal, which edges it shares,
 * and how a terminal cell maps back to a screen cell. Terminal cells count from 0, screen cells
 * from 1.
 */
#include "platform/terminal/screen_placement.h"

#include <gtest/gtest.h>

namespace vox {
namespace {

TEST(ScreenPlacement, CentresTheScreenAndSaysWhichEdgesItShares) {
  struct Case {
    int rows, cols, top, left;
    bool fillsWidth, holdsLastCell;
  };
  // Spare rows and columns are halved, rounding down: 43 by 132 leaves 18 and 52, so top 9 and
  // left 26, while 81 columns leave 1, so left 0.
  const Case cases[] = {
      {25, 80, 0, 0, true, true},     {26, 80, 0, 0, true, false},
      {25, 81, 0, 0, false, false},   {30, 100, 2, 10, false, false},
      {43, 132, 9, 26, false, false}, {40, 120, 7, 20, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
    ScreenPlacement placement = PlaceScreen(c.rows, c.cols);
    EXPECT_TRUE(placement.Fits());
    EXPECT_EQ(placement.top, c.top);
    EXPECT_EQ(placement.left, c.left);
    EXPECT_EQ(placement.FillsWidth(), c.fillsWidth);
    EXPECT_EQ(placement.HoldsLastCell(), c.holdsLastCell);
  }
  EXPECT_FALSE(PlaceScreen(24, 80).Fits());
  EXPECT_FALSE(PlaceScreen(25, 79).Fits());
}

TEST(ScreenPlacement, FindsTheScreenCellUnderAClickAndNothingBesideIt) {
  ScreenPlacement placement = PlaceScreen(30, 100);  // the screen at row 2, column 10
  EXPECT_EQ(placement.CellAt({2, 10}), (ScreenCell{1, 1}));
  // The far corner: 2 + 24 is row 26 and 10 + 79 is column 89.
  EXPECT_EQ(placement.CellAt({26, 89}), (ScreenCell{25, 80}));
  EXPECT_EQ(placement.CellAt({1, 10}), std::nullopt);
  EXPECT_EQ(placement.CellAt({2, 9}), std::nullopt);
  EXPECT_EQ(placement.CellAt({27, 50}), std::nullopt);
  EXPECT_EQ(placement.CellAt({10, 90}), std::nullopt);
  EXPECT_EQ(PlaceScreen(20, 70).CellAt({0, 0}), std::nullopt);
}

}  // namespace
}  // namespace vox
