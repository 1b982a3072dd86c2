#pragma once
// The right-hand part of the main screen that the options menu covered.

#include "screen/background_pattern.h"
#include "screen/layout.h"
#include "screen/screen_kit.h"

namespace vox {

// Drops window 3 and paints the pattern over the area the menu covered.
inline void ClearMenuArea(ScreenKit& kit) {
  kit.DropWindow(WindowSlot::Menu);
  PaintPattern(kit.screen(), layout::kMenuArea);
}

}  // namespace vox
