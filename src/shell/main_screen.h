#pragma once
// The main list screen: the list window with its status line, the option box
// and the version box, and the loop that acts on the list's exit keys.

#include "phonelist/version_box.h"
#include "screen/screen_kit.h"
#include "shell/program.h"
#include "shell/route.h"

namespace vox {

// The full entry: version box, try counter 1, the main screen's own error
// trap; then the re-entry.
Route ShowMainScreenFull(Program& program);

// The F5 search (also the remove window's): moves the highlighted entry to
// the first name that begins with the typed letters; sets the cancel flag
// when nothing was typed or nothing was found.
void SearchList(Program& program);

// The re-entry: draws the list window and runs the list until a key leads to
// another route (a call, the options menu, shutdown, the sample list).
Route RunMainScreen(Program& program);

}  // namespace vox
