#pragma once
// Texts on row 25, the status row: white on blue.

#include <string_view>

#include "platform/terminal/text_screen.h"
#include "screen/colours.h"
#include "screen/window_style.h"

namespace vox {

// Blanks width cells of row 25 from column 1, then shows text at column col.
inline void ShowStatusText(TextScreen& screen, int width, int col, std::string_view text) {
  screen.Fill(kStatusLine, 1, width, 1, ' ', attr::kStatusRow);
  screen.PutText(kStatusLine, col, text, attr::kStatusRow);
}

}  // namespace vox
