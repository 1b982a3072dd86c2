#pragma once
// Where a window lies on the screen and how its own coordinates map onto
// screen cells. The frame always includes a one-cell edge on every side; a
// window without a border simply has a blank edge, so its coordinates work
// like those of a framed one.

#include <cstdint>
#include <string>

#include "screen/colours.h"
#include "screen/window_style.h"

namespace vox {

struct WindowFrame {
  std::string title;
  TitleAlign titleAlign = TitleAlign::Left;
  int row = 1, col = 1, width = 0, height = 0;  // screen position incl. the edge
  uint8_t colour = attr::kGreyOnBlack;
  WindowStyle style;

  bool HasShadow() const { return style.shadow; }
  bool HasTitleRow() const { return style.titleInside; }

  int TopRow() const { return row; }
  int BottomRow() const { return row + height - 1; }
  int LeftCol() const { return col; }
  int RightCol() const { return col + width - 1; }
  int InsideLeft() const { return col + 1; }
  int InsideRight() const { return col + width - 2; }
  int InsideWidth() const { return width > 2 ? width - 2 : 0; }

  // Window row 0: the top edge, or with a title row the divider under it.
  int ScreenRowOf(int windowRow) const { return row + windowRow + (HasTitleRow() ? 2 : 0); }
  // The rows below the title divider (or all inside rows): lists go here.
  int WorkTop() const { return ScreenRowOf(1); }
  int WorkRows() const {
    int rows = height - 2 - (HasTitleRow() ? 2 : 0);
    return rows > 0 ? rows : 0;
  }
  // The window row a Centred row stands for: the middle of the work rows.
  int CentreWindowRow() const { return 1 + (WorkRows() > 0 ? (WorkRows() - 1) / 2 : 0); }
  // The window column at which text of the given length stands centred.
  int CentredColumn(int length) const {
    int spare = InsideWidth() - length;
    return 1 + (spare > 0 ? spare / 2 : 0);
  }
};

}  // namespace vox
