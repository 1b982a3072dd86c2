#pragma once
// Sends the TextScreen to the terminal through curses: each code page 437
// byte as its glyph, each attribute as a colour pair, only the cells that
// changed since the last time. The 80 x 25 screen stands at the top left; a
// smaller terminal gets one line saying so until it is big enough again.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/colour_map.h"
#include "platform/text_screen.h"

namespace vox {

// The line shown instead of the screen on a terminal smaller than 80 x 25
// (cols x rows).
std::string TooSmallText(int cols, int rows);

class TerminalDisplay {
 public:
  // Glyphs the locale's character set cannot show fall back to line drawing
  // and ASCII look-alikes.
  explicit TerminalDisplay(const ColourMap& colours);

  void Present(const TextScreen& screen);
  // The terminal changed size or lost its contents: repaint everything.
  void Invalidate();

 private:
  struct Glyph {
    wchar_t wide = L' ';
    bool useWide = true;
    char narrow = ' ';
    bool lineDrawing = false;
  };
  void ChooseGlyphs();
  bool ShowTooSmall(int rows, int cols);
  void DrawCell(int row, int col, const Cell& cell);
  void PlaceCursor(const CursorState& cursor);

  ColourMap colours_;
  std::array<Glyph, 256> glyphs_{};
  std::optional<TextScreen::Cells> drawn_;  // what the terminal shows now
  std::optional<CursorState> drawnCursor_;
  uint64_t drawnVersion_ = 0;
  std::optional<std::pair<int, int>> tooSmallShown_;  // rows, cols of the message
};

}  // namespace vox
