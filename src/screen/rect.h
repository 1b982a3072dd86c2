#pragma once
// A place on the screen: a window's rectangle (its top-left corner and its
// size, the border counted) or a single cell. Rows and columns count from 1.

namespace vox {

struct Rect {
  int row = 1, col = 1;
  int width = 0, height = 0;
};

struct ScreenPoint {
  int row = 1, col = 1;
};

// A field typed into, one row high: its first cell and its width.
struct FieldPlace {
  int row = 1, col = 1, width = 1;
};

}  // namespace vox
