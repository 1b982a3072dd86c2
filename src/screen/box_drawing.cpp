#include "screen/box_drawing.h"

#include "screen/window_style.h"

namespace vox {

namespace {
bool HasBorderLines(const WindowFrame& f) {
  return f.Border() == style::kSingleBorder || f.Border() == style::kDoubleBorder;
}
}  // namespace

BorderChars BorderCharsFor(int kind) {
  switch (kind) {
    case style::kSingleBorder: return {218, 191, 192, 217, 196, 179};  // ┌┐└┘─│
    case style::kDoubleBorder: return {201, 187, 200, 188, 205, 186};  // ╔╗╚╝═║
    default: return {' ', ' ', ' ', ' ', ' ', ' '};
  }
}

DividerChars DividerCharsFor(int borderKind, int lineKind) {
  const bool doubleLine = lineKind == divider::kDouble;
  const uint8_t line = doubleLine ? 205 : 196;
  switch (borderKind) {
    case style::kSingleBorder: return doubleLine ? DividerChars{198, line, 181} : DividerChars{195, line, 180};
    case style::kDoubleBorder: return doubleLine ? DividerChars{204, line, 185} : DividerChars{199, line, 182};
    default: return {line, line, line};
  }
}

void DrawFrame(TextScreen& screen, const WindowFrame& f) {
  if (f.width <= 0 || f.height <= 0) return;
  screen.Fill(f.row, f.col, f.width, f.height, ' ', f.colour);
  if (!HasBorderLines(f)) return;
  const BorderChars b = BorderCharsFor(f.Border());
  for (int c = f.InsideLeft(); c <= f.InsideRight(); ++c) {
    screen.Put(f.TopRow(), c, b.horizontal, f.colour);
    screen.Put(f.BottomRow(), c, b.horizontal, f.colour);
  }
  for (int r = f.TopRow() + 1; r < f.BottomRow(); ++r) {
    screen.Put(r, f.LeftCol(), b.vertical, f.colour);
    screen.Put(r, f.RightCol(), b.vertical, f.colour);
  }
  screen.Put(f.TopRow(), f.LeftCol(), b.topLeft, f.colour);
  screen.Put(f.TopRow(), f.RightCol(), b.topRight, f.colour);
  screen.Put(f.BottomRow(), f.LeftCol(), b.bottomLeft, f.colour);
  screen.Put(f.BottomRow(), f.RightCol(), b.bottomRight, f.colour);
}

namespace {
void Shade(TextScreen& screen, int row, int col, uint8_t colour) {
  screen.Put(row, col, screen.At(row, col).ch, colour);
}
}  // namespace

void DrawShadow(TextScreen& screen, const WindowFrame& f, uint8_t shadowColour) {
  for (int r = f.TopRow() + 1; r <= f.BottomRow(); ++r) {
    Shade(screen, r, f.RightCol() + 1, shadowColour);
    Shade(screen, r, f.RightCol() + 2, shadowColour);
  }
  for (int c = f.LeftCol() + 2; c <= f.RightCol() + 2; ++c)
    Shade(screen, f.BottomRow() + 1, c, shadowColour);
}

void DrawDividerRow(TextScreen& screen, const WindowFrame& f, int screenRow, int kind,
                    uint8_t colour) {
  if (screenRow < f.TopRow() || screenRow > f.BottomRow()) return;
  if (kind != divider::kSingle && kind != divider::kDouble) {
    screen.Fill(screenRow, f.InsideLeft(), f.InsideWidth(), 1, ' ', colour);
    return;
  }
  const DividerChars d = DividerCharsFor(f.Border(), kind);
  screen.Fill(screenRow, f.InsideLeft(), f.InsideWidth(), 1, d.line, colour);
  if (HasBorderLines(f)) {
    screen.Put(screenRow, f.LeftCol(), d.left, colour);
    screen.Put(screenRow, f.RightCol(), d.right, colour);
  }
}

}  // namespace vox
