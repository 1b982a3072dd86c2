#pragma once
// What an options menu item whose command is still to come does.

#include "core/route.h"
#include "shell/program.h"

namespace vox {

// Beeps, says on row 25 that the command of the menu item picked last is not
// built yet, waits for a key and leads to the quick return.
Route ShowNotBuiltYet(Program& program);

}  // namespace vox
