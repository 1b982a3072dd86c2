#pragma once
// The background pattern every screen is painted over: light shades in white
// on grey, with the banner in rows 2 to 7.

#include "screen/background_pattern.h"
#include "shell/program.h"

namespace vox {

// Under the missing-files trap: the pattern over the whole screen, then the
// banner.
void RepaintBackground(Program& program);
// The pattern alone over a part of the screen.
void RepaintPattern(Program& program, Rect area);

}  // namespace vox
