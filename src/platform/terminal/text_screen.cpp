/*
 * Keeps the screen as one row-major array of cells plus a cursor, and counts changes so that a
 * display can tell when to redraw. Text, fills and clears go through Put, which drops positions
 * outside the screen and leaves the counter alone when the cell already holds the value. Scrolling
 * and restoring write the array directly and raise the counter once per call.
 */
#include "platform/terminal/text_screen.h"

#include <algorithm>
#include <cstdio>

namespace vox {

TextScreen::TextScreen() { cells_.fill(Cell{}); }

bool TextScreen::Inside(int row, int col) {
  return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
}

void TextScreen::Put(int row, int col, uint8_t ch, uint8_t attr) {
  if (!Inside(row, col)) return;
  // Row 2, column 3 is index (2 - 1) * 80 + 2 = 82.
  Cell& cell = cells_[(row - 1) * kScreenCols + (col - 1)];
  if (cell.ch == ch && cell.attr == attr) return;
  cell = Cell{ch, attr};
  ++version_;
}

void TextScreen::PutText(int row, int col, std::string_view text, uint8_t attr) {
  for (char c : text) Put(row, col++, static_cast<uint8_t>(c), attr);
}

void TextScreen::Fill(CellArea area, uint8_t ch, uint8_t attr) {
  for (int r = area.row; r < area.row + area.height; ++r)
    for (int c = area.col; c < area.col + area.width; ++c) Put(r, c, ch, attr);
}

void TextScreen::Clear(uint8_t attr) {
  Fill({1, 1, kScreenCols, kScreenRows}, ' ', attr);
  SetCursor(1, 1);
}

void TextScreen::ScrollUp(uint8_t attr) {
  // The target lies before the source, so the forward copy reads each cell before overwriting it.
  std::copy(cells_.begin() + kScreenCols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kScreenCols, cells_.end(), Cell{' ', attr});
  ++version_;
}

Cell TextScreen::At(int row, int col) const {
  if (!Inside(row, col)) return Cell{};
  return cells_[(row - 1) * kScreenCols + (col - 1)];
}

void TextScreen::SetCursor(int row, int col) {
  if (cursor_.row == row && cursor_.col == col) return;
  cursor_.row = row;
  cursor_.col = col;
  ++version_;
}

void TextScreen::ShowCursor(bool visible) {
  if (cursor_.visible == visible) return;
  cursor_.visible = visible;
  ++version_;
}

TextScreen::Snapshot TextScreen::Save() const { return Snapshot{cells_, cursor_}; }

void TextScreen::Restore(const Snapshot& snapshot) {
  cells_ = snapshot.cells;
  cursor_ = snapshot.cursor;
  // The counter is not part of the snapshot: it goes on rising, so a display that drew the newer
  // contents sees a change.
  ++version_;
}

std::string TextScreen::RowText(int row) const {
  std::string text;
  for (int col = 1; col <= kScreenCols; ++col) text += static_cast<char>(At(row, col).ch);
  return text;
}

std::string TextScreen::RowAttrs(int row) const {
  std::string text;
  char hex[3];
  for (int col = 1; col <= kScreenCols; ++col) {
    std::snprintf(hex, sizeof hex, "%02X", At(row, col).attr);
    text += hex;
  }
  return text;
}

}  // namespace vox
