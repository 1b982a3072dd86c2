#pragma once
// Which items of a pick list are visible and where the bar stands. The bar
// moves within the visible rows; moving past the first or last row scrolls
// by one, PgUp and PgDn move the bar and the view by a page.

#include "screen/screen_kit.h"

namespace vox {

class ListView {
 public:
  // Takes the caller's position and makes it consistent with count and rows.
  ListView(int count, int rows, const PickPosition& position);

  void MoveTo(int item);
  void MoveBy(int delta) { MoveTo(current_ + delta); }
  void PageDown();
  void PageUp();
  void First() { MoveTo(1); }
  void Last() { MoveTo(count_); }

  int Current() const { return current_; }
  int Top() const { return top_; }
  int BarRow() const { return current_ - top_ + 1; }
  int Rows() const { return rows_; }
  int Count() const { return count_; }
  // The item shown on the 1-based row of the list area, or 0 for none.
  int ItemAtRow(int row) const;

 private:
  int MaxTop() const;
  void KeepInView();

  int count_;
  int rows_;
  int top_ = 1;
  int current_ = 1;
};

}  // namespace vox
