#pragma once
// The version box of the main list screen, which the call screens draw again
// over the background they repaint.

#include "screen/screen_kit.h"

namespace vox {

// Window 1: "Version 3.00" on red, right of the list.
void DrawVersionBox(ScreenKit& kit);

}  // namespace vox
