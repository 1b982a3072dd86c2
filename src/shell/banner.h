#pragma once
// The title banner drawn by every repaint of the background: 480 cells (rows
// 2 to 7, all 80 columns), each a character and its attribute.

#include "platform/terminal/text_screen.h"
#include "shell/program.h"

namespace vox {

inline constexpr int kBannerTopRow = 2;

// The banner table, in cell order from the left of row 2.
BannerCells BannerTable();

// Writes the cells straight into the screen, from the first cell of row 2.
void DrawBanner(TextScreen& screen, const BannerCells& cells);

}  // namespace vox
