/*
 * Turns a text screen into one SVG string in three layers: background rectangles, then characters,
 * then the cursor. SVG paints later elements over earlier ones, so that order keeps the text
 * visible. Each layer walks or looks up cells by row and column counted from 1 and multiplies by
 * the cell size to get pixels. Colours come from the cell's attribute byte and pass through
 * DosColour. Nothing is kept between calls.
 */
#include "screenshot/screen_svg.h"

#include <array>
#include <cstdio>

#include "platform/terminal/screen_placement.h"
#include "platform/text/cp437.h"

namespace vox::shot {
namespace {

constexpr uint8_t kFullBlock = 219;
constexpr uint8_t kLowerHalf = 220;
constexpr uint8_t kLeftHalf = 221;
constexpr uint8_t kRightHalf = 222;
constexpr uint8_t kUpperHalf = 223;

// The low four bits are the foreground and the next three the background: 0x1F gives 15 on 1, and
// 0x9F gives the same because the top bit is masked off.
int Foreground(uint8_t attr) { return attr & 0x0F; }
int Background(uint8_t attr) { return (attr >> 4) & 0x07; }

std::string Rect(int x, int y, int w, int h, int colour) {
  // The fixed text and colour take 52 characters and four ints at most 44, so the result fits with
  // its terminator.
  char text[128];
  std::snprintf(text, sizeof text,
                "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", x, y, w, h,
                DosColour(colour).c_str());
  return text;
}

// The cell's glyph as UTF-8, escaped for XML.
std::string XmlText(uint8_t byte) {
  switch (byte) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return Cp437ToUtf8(std::string(1, static_cast<char>(byte)));
  }
}

// Runs of one background colour on a row, as one rectangle each.
std::string Backgrounds(const TextScreen& screen) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    int start = 1;
    // Goes one column past the edge so that the last run is written too; the bounds test comes
    // first, so no cell is read there. With columns 1 to 10 blue and the rest black, column 11
    // writes a 90-pixel rectangle and column 81 one of 630.
    for (int col = 2; col <= kScreenCols + 1; ++col) {
      const int colour = Background(screen.At(row, start).attr);
      if (col <= kScreenCols && Background(screen.At(row, col).attr) == colour) continue;
      out += Rect((start - 1) * kCellWidth, (row - 1) * kCellHeight, (col - start) * kCellWidth,
                  kCellHeight, colour);
      start = col;
    }
  }
  return out;
}

// The block characters as rectangles, so that they join without gaps
// whatever the font.
bool BlockRect(const Cell& cell, ScreenCell at, std::string& out) {
  const int x = (at.col - 1) * kCellWidth;
  const int y = (at.row - 1) * kCellHeight;
  const int fg = Foreground(cell.attr);
  switch (cell.ch) {
    case kFullBlock: out += Rect(x, y, kCellWidth, kCellHeight, fg); return true;
    case kLowerHalf:
      out += Rect(x, y + kCellHeight / 2, kCellWidth, kCellHeight / 2, fg);
      return true;
    case kUpperHalf: out += Rect(x, y, kCellWidth, kCellHeight / 2, fg); return true;
    // A 9-pixel cell has no exact middle: the left half covers pixels 0 to 4 and the right half 4
    // to 8, so both are 5 wide and share the centre column.
    case kLeftHalf: out += Rect(x, y, (kCellWidth + 1) / 2, kCellHeight, fg); return true;
    case kRightHalf:
      out += Rect(x + kCellWidth / 2, y, kCellWidth - kCellWidth / 2, kCellHeight, fg);
      return true;
    default: return false;
  }
}

// Runs of one foreground colour on a row as one group, each glyph a text
// element of its own placed on its cell (renderers differ in how they space
// runs of text, and in the widths of fallback fonts' box characters).
std::string Glyphs(const TextScreen& screen) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string y = std::to_string((row - 1) * kCellHeight + 12);
    int colour = -1;
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell cell = screen.At(row, col);
      // A block may land inside an open colour group; its rectangle carries its own fill, so the
      // group's colour does not affect it.
      if (BlockRect(cell, {.row = row, .col = col}, out)) continue;
      const char32_t glyph = Cp437Glyph(cell.ch);
      // Blanks are skipped before the colour test, so a space in another colour does not split a
      // group.
      if (glyph == U' ' || glyph == 0x00A0) continue;
      // The starting value -1 matches no colour, so a row's first glyph opens a group; the row's
      // end closes the last one.
      if (Foreground(cell.attr) != colour) {
        if (colour >= 0) out += "</g>\n";
        colour = Foreground(cell.attr);
        out += "<g fill=\"" + DosColour(colour) + "\">";
      }
      out += "<text x=\"" + std::to_string((col - 1) * kCellWidth) + "\" y=\"" + y + "\">" +
             XmlText(cell.ch) + "</text>";
    }
    if (colour >= 0) out += "</g>\n";
  }
  return out;
}

std::string Cursor(const TextScreen& screen) {
  const CursorState& cursor = screen.Cursor();
  if (!cursor.visible) return "";
  const Cell cell = screen.At(cursor.row, cursor.col);
  // The line is 2 pixels high and starts 3 above the cell's bottom edge: on row 1 it fills pixels
  // 13 and 14.
  return Rect((cursor.col - 1) * kCellWidth, cursor.row * kCellHeight - 3, kCellWidth, 2,
              Foreground(cell.attr));
}

}  // namespace

std::string DosColour(int n) {
  static constexpr std::array<const char*, 16> kColours = {
      "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
      "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
  // The mask keeps the index within the 16 entries, so 17 gives colour 1.
  return kColours[static_cast<size_t>(n & 0x0F)];
}

std::string ScreenToSvg(const TextScreen& screen) {
  const int width = kScreenCols * kCellWidth;
  const int height = kScreenRows * kCellHeight;
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "width=\"" +
      std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
      std::to_string(width) + " " + std::to_string(height) + "\">\n";
  svg += "<g shape-rendering=\"crispEdges\">\n" + Backgrounds(screen) + "</g>\n";
  svg +=
      "<g font-family=\"'DejaVu Sans Mono', 'Liberation Mono', Consolas, monospace\" "
      "font-size=\"14\" "
      "xml:space=\"preserve\" shape-rendering=\"crispEdges\">\n" +
      Glyphs(screen) + "</g>\n";
  // Added last so that the underline lies over the glyph in its cell.
  svg += Cursor(screen);
  return svg + "</svg>\n";
}

}  // namespace vox::shot
