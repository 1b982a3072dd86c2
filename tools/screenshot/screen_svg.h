#pragma once
// A picture of the 80 x 25 text screen as SVG: every cell's background as a
// rectangle in the 16 DOS colours, its code page 437 character as Unicode
// text in a monospace font, each glyph placed on its own cell.

#include <string>

#include "platform/terminal/text_screen.h"

namespace vox::shot {

inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;

// The DOS colour n (0-15) as "#RRGGBB".
std::string DosColour(int n);

// The whole screen; the cursor, when shown, as an underline in its cell's
// foreground colour. Blink (the attribute's top bit) is not drawn.
std::string ScreenToSvg(const TextScreen& screen);

}  // namespace vox::shot
