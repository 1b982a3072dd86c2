#include "screen/box_drawing.h"

#include "platform/text/glyphs.h"
#include "screen/window_style.h"

namespace vox {

namespace {
bool HasBorderLines(const WindowFrame& f) { return f.style.border != Border::None; }

constexpr uint8_t Byte(char glyph) { return static_cast<uint8_t>(glyph); }

constexpr BorderChars kSingleBorder{Byte(glyph::kTopLeft),    Byte(glyph::kTopRight),
                                    Byte(glyph::kBottomLeft), Byte(glyph::kBottomRight),
                                    Byte(glyph::kHorizontal), Byte(glyph::kVertical)};
constexpr BorderChars kDoubleBorder{Byte(glyph::kDoubleTopLeft),    Byte(glyph::kDoubleTopRight),
                                    Byte(glyph::kDoubleBottomLeft), Byte(glyph::kDoubleBottomRight),
                                    Byte(glyph::kDoubleHorizontal), Byte(glyph::kDoubleVertical)};
}  // namespace

BorderChars BorderCharsFor(Border border) {
  switch (border) {
    case Border::Single: return kSingleBorder;
    case Border::Double: return kDoubleBorder;
    case Border::None: break;
  }
  return {' ', ' ', ' ', ' ', ' ', ' '};
}

DividerChars DividerCharsFor(const WindowFrame& frame, Border lineKind) {
  const Border border = frame.style.border;
  const bool doubleLine = lineKind == Border::Double;
  const uint8_t line = Byte(doubleLine ? glyph::kDoubleHorizontal : glyph::kHorizontal);
  switch (border) {
    case Border::Single:
      return doubleLine ? DividerChars{Byte(glyph::kSingleSideDoubleRight), line,
                                       Byte(glyph::kSingleSideDoubleLeft)}
                        : DividerChars{Byte(glyph::kTeeRight), line, Byte(glyph::kTeeLeft)};
    case Border::Double:
      return doubleLine
                 ? DividerChars{Byte(glyph::kDoubleTeeRight), line, Byte(glyph::kDoubleTeeLeft)}
                 : DividerChars{Byte(glyph::kDoubleSideSingleRight), line,
                                Byte(glyph::kDoubleSideSingleLeft)};
    case Border::None: break;
  }
  return {line, line, line};
}

void DrawFrame(TextScreen& screen, const WindowFrame& f) {
  if (f.width <= 0 || f.height <= 0) return;
  screen.Fill({f.row, f.col, f.width, f.height}, ' ', f.colour);
  if (!HasBorderLines(f)) return;
  const BorderChars b = BorderCharsFor(f.style.border);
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

void DrawDividerRow(TextScreen& screen, const WindowFrame& f, int screenRow, Border line,
                    uint8_t colour) {
  if (screenRow < f.TopRow() || screenRow > f.BottomRow()) return;
  if (line == Border::None) {
    screen.Fill({screenRow, f.InsideLeft(), f.InsideWidth(), 1}, ' ', colour);
    return;
  }
  const DividerChars d = DividerCharsFor(f, line);
  screen.Fill({screenRow, f.InsideLeft(), f.InsideWidth(), 1}, d.line, colour);
  if (HasBorderLines(f)) {
    screen.Put(screenRow, f.LeftCol(), d.left, colour);
    screen.Put(screenRow, f.RightCol(), d.right, colour);
  }
}

}  // namespace vox
