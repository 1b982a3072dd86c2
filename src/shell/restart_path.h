#pragma once
// The top of the main loop and the other ways that read the list again.

#include "shell/program.h"
#include "shell/route.h"

namespace vox {

// Repaints the screen, reads the settings (the configure dialog when they
// cannot be read) and the list, then leads to the main screen's full entry.
Route RestartPath(Program& program);
// As the restart path, keeping the settings in memory (the configure dialog
// left with Esc).
Route ListReload(Program& program);
// The one-entry sample list in place of the list, without marks.
Route UseSampleList(Program& program);

}  // namespace vox
