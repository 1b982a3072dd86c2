#pragma once
// Texts on row 25, the status row: white on blue.

#include <string_view>

#include "platform/terminal/text_screen.h"
#include "screen/colours.h"
#include "screen/window_style.h"

namespace vox {

// Where a status text goes: the cells of row 25 blanked first, counted from
// column 1, and the column the text starts in.
struct StatusPlace {
  int blankedCols = kScreenCols;
  int textCol = 1;
};

inline void ShowStatusText(TextScreen& screen, StatusPlace place, std::string_view text) {
  screen.Fill({kStatusLine, 1, place.blankedCols, 1}, ' ', attr::kStatusRow);
  screen.PutText(kStatusLine, place.textCol, text, attr::kStatusRow);
}

}  // namespace vox
