#pragma once
// The three screens a failure can end the program with.

#include "shell/program.h"
#include "shell/route.h"

namespace vox {

enum class Problem { NotEnoughMemory, MissingFiles, DiskFull };

// Shows the problem's screen (the disk-full one waits for a key) and ends the
// program.
Route ShowProblemScreen(Program& program, Problem problem);

}  // namespace vox
