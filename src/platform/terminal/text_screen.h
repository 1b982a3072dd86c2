#pragma once
// The 80 x 25 text screen as the program sees it: cells of a code page 437
// character byte and an attribute byte (foreground + 16 x background, DOS
// colour numbers), plus a cursor. Everything the program draws goes into this
// buffer; a display backend sends the changed cells to the real terminal.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vox {

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// Cells of the screen: the top-left one (1-based) and how many columns and
// rows from there.
struct CellArea {
  int row = 1;
  int col = 1;
  int width = 0;
  int height = 0;
};

struct CursorState {
  int row = 1;  // 1-based
  int col = 1;
  bool visible = true;
  bool operator==(const CursorState&) const = default;
};

class TextScreen {
 public:
  using Cells = std::array<Cell, static_cast<std::size_t>(kScreenRows) * kScreenCols>;

  struct Snapshot {
    Cells cells;
    CursorState cursor;
  };

  TextScreen();

  // Rows and columns count from 1. Writes outside the screen are dropped.
  void Put(int row, int col, uint8_t ch, uint8_t attr);
  // Writes the bytes of text from (row, col) onwards, clipped at column 80.
  void PutText(int row, int col, std::string_view text, uint8_t attr);
  void Fill(CellArea area, uint8_t ch, uint8_t attr);
  void Clear(uint8_t attr);  // blanks in attr; cursor to 1,1
  // Moves rows 2 to 25 up by one, whole rows at a time, and blanks row 25 in
  // attr: what a console does when text passes its bottom row.
  void ScrollUp(uint8_t attr);
  Cell At(int row, int col) const;

  void SetCursor(int row, int col);
  void ShowCursor(bool visible);
  const CursorState& Cursor() const { return cursor_; }

  Snapshot Save() const;
  void Restore(const Snapshot& snapshot);

  const Cells& AllCells() const { return cells_; }
  // Raised by every change; a display compares it with the last one it drew.
  uint64_t Version() const { return version_; }

  // For tests and diagnostics: the bytes of one row (80 characters), and the
  // attributes of one row as two hex digits per cell.
  std::string RowText(int row) const;
  std::string RowAttrs(int row) const;

 private:
  static bool Inside(int row, int col);
  Cells cells_;
  CursorState cursor_;
  uint64_t version_ = 0;
};

}  // namespace vox
