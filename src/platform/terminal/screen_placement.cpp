#include "platform/terminal/screen_placement.h"

namespace vox {

// An odd spare row or column goes below and to the right.
ScreenPlacement PlaceScreen(int rows, int cols) {
  ScreenPlacement placement{rows, cols, 0, 0};
  if (!placement.Fits()) return placement;
  placement.top = (rows - kScreenRows) / 2;
  placement.left = (cols - kScreenCols) / 2;
  return placement;
}

std::optional<ScreenCell> ScreenPlacement::CellAt(TerminalCell cell) const {
  if (!Fits()) return std::nullopt;
  int row = cell.row - top + 1;
  int col = cell.col - left + 1;
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return std::nullopt;
  return ScreenCell{row, col};
}

}  // namespace vox
