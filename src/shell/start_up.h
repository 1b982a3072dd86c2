#pragma once
#include "shell/program.h"
#include "shell/route.h"

namespace vox {

// Once per run: reads the command line, starts the toolkit and the mouse,
// fills the banner, then leads to the restart path.
Route StartUp(Program& program);

}  // namespace vox
