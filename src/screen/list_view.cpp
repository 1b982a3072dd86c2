/*
 * Tracks the first visible item and the bar's item; moves change them, then KeepInView makes them
 * consistent. An empty list keeps both at 1 and ignores moves.
 */
#include "screen/list_view.h"

#include <algorithm>

namespace vox {

ListView::ListView(int count, int rows, const PickPosition& position)
    : count_(std::max(count, 0)), rows_(std::max(rows, 1)) {
  current_ = std::clamp(position.current, 1, std::max(count_, 1));
  const int barRow = std::clamp(position.barRow, 1, rows_);
  top_ = current_ - barRow + 1;
  KeepInView();
}

int ListView::MaxTop() const { return std::max(1, count_ - rows_ + 1); }

// The bar stays visible and no blank rows show below the last item while
// there are items above the first row.
void ListView::KeepInView() {
  // The first clamp brings the bar into view, the second removes blank rows at the end. With 10
  // items, 4 rows, current 10 and top 10, the second gives top 7, bar row 4.
  top_ = std::clamp(top_, current_ - rows_ + 1, current_);
  top_ = std::clamp(top_, 1, MaxTop());
}

void ListView::MoveTo(int item) {
  if (count_ == 0) return;
  current_ = std::clamp(item, 1, count_);
  KeepInView();
}

void ListView::PageDown() {
  if (count_ == 0) return;
  // Moving both by a page keeps the bar on its row until an end is reached.
  top_ = std::min(top_ + rows_, MaxTop());
  current_ = std::min(current_ + rows_, count_);
  KeepInView();
}

void ListView::PageUp() {
  if (count_ == 0) return;
  top_ = std::max(top_ - rows_, 1);
  current_ = std::max(current_ - rows_, 1);
  KeepInView();
}

int ListView::ItemAtRow(int row) const {
  if (row < 1 || row > rows_) return 0;
  const int item = top_ + row - 1;
  return item <= count_ ? item : 0;
}

}  // namespace vox
