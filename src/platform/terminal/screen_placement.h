#pragma once
// Where the 80 x 25 screen stands in a terminal window of any size: centred
// both ways in a larger window, the cells around it left blank. Pure logic,
// shared by the display (where cells go) and the keyboard (where a click
// lands), so the two always agree.

#include <optional>

#include "platform/terminal/text_screen.h"
#include "platform/terminal/window_size.h"

namespace vox {

struct ScreenCell {
  int row = 0;  // 1-based, within the 80 x 25 screen
  int col = 0;
  bool operator==(const ScreenCell&) const = default;
};

// A cell of the terminal window (0-based), as the terminal reports a click.
struct TerminalCell {
  int row = 0;
  int col = 0;
};

struct ScreenPlacement {
  int rows = 0;  // the terminal window
  int cols = 0;
  int top = 0;  // terminal row and column (0-based) of the screen's first cell
  int left = 0;

  // The window holds the screen, and is no larger than it is ever placed in.
  bool Fits() const { return rows >= kScreenRows && cols >= kScreenCols && !TooLarge(); }
  bool TooLarge() const { return rows > kLargestWindowSide || cols > kLargestWindowSide; }
  // The screen's right edge is the window's: a full row ends at the margin.
  bool FillsWidth() const { return left + kScreenCols == cols; }
  // The screen's bottom-right cell is the window's.
  bool HoldsLastCell() const { return FillsWidth() && top + kScreenRows == rows; }
  // The screen cell under a terminal cell; nullopt outside the screen.
  std::optional<ScreenCell> CellAt(TerminalCell cell) const;
  bool operator==(const ScreenPlacement&) const = default;
};

ScreenPlacement PlaceScreen(int rows, int cols);

}  // namespace vox
