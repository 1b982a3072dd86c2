#pragma once
// Row 25 while dialing: white on blue, the date and clock at its right end.

#include <cstdint>
#include <string_view>

#include "platform/text_screen.h"

namespace vox {

inline constexpr int kStatusRow = 25;
inline constexpr uint8_t kStatusAttr = 15 + 16 * 1;  // white on blue

// Blanks width cells of row 25 from column 1, then shows text at column col.
inline void ShowStatusText(TextScreen& screen, int width, int col, std::string_view text) {
  screen.Fill(kStatusRow, 1, width, 1, ' ', kStatusAttr);
  screen.PutText(kStatusRow, col, text, kStatusAttr);
}

}  // namespace vox
