#pragma once
// The box that shows the three dial options and their keys. It is drawn in
// window 3 and the slot is released, so it stays on screen as background.

#include "core/dial_options.h"
#include "screen/screen_kit.h"

namespace vox {

void DrawOptionBox(ScreenKit& kit, const DialOptions& options);

}  // namespace vox
