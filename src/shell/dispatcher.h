#pragma once
// The one loop that runs the program: every route's handler runs to its end
// and hands back the next route; a failure resumes at the active trap's
// recovery point. Nothing nests, so a run of any length keeps a bounded stack.

#include "shell/error_trap.h"
#include "shell/program.h"
#include "shell/route.h"

namespace vox {

// Runs routes from first until Route::Exit, or until the next route is stop
// (where a test looks at the program; a later run may go on from there), and
// returns the route it ended at. A stop signal during a wait ends the run at
// once, with program.stopSignal set.
Route RunProgram(Program& program, Route first, Route stop = Route::Exit);

// Runs the handler of one route and returns the next route.
Route Dispatch(Program& program, Route route);

// Where a failure under trap resumes.
Route RouteForTrap(Trap trap);

}  // namespace vox
