#pragma once
#include "shell/program.h"
#include "shell/route.h"

namespace vox {

// Esc on the main screen: leaves a cleared grey-on-black screen with the
// cursor at row 22, column 1. Nothing is saved: every change already was.
Route Shutdown(Program& program);

}  // namespace vox
