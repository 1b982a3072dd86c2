#pragma once
// The right-hand part of the main screen that the options menu covered.

#include "screen/background_pattern.h"
#include "screen/screen_kit.h"

namespace vox {

// Drops window 3 and paints the pattern over rows 9 to 24, columns 44 to 80.
inline void ClearMenuArea(ScreenKit& kit) {
  kit.DropWindow(slot::kMenu);
  PaintPattern(kit.screen(), 9, 44, 37, 16);
}

}  // namespace vox
