#pragma once
#include "shell/program.h"
#include "shell/route.h"

namespace vox {

// Back to the main screen without reading any file: repaints the right half
// of the screen, redraws the version box, leads to the main screen's re-entry.
Route QuickReturn(Program& program);

}  // namespace vox
