#pragma once
// The title banner drawn by every repaint of the background: 480 cells (rows
// 2 to 7, all 80 columns) as (character, attribute) byte pairs.

#include <array>
#include <cstdint>

#include "platform/text_screen.h"
#include "shell/program.h"

namespace vox {

inline constexpr int kBannerTopRow = 2;

// The banner table, in cell order from the left of row 2.
std::array<uint8_t, 2 * kBannerCellCount> BannerTable();

// Writes the cells straight into the screen, from the first cell of row 2.
void DrawBanner(TextScreen& screen, const std::array<uint8_t, 2 * kBannerCellCount>& cells);

}  // namespace vox
