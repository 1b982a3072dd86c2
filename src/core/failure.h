#pragma once
// The two ways a command stops short: a failure of the system (sent to the
// active error trap), and the end of the run.

#include "platform/failure.h"

namespace vox {

// The program must end now, its last window already shown (the modem that
// answers no command). Thrown from deep inside a command, caught only by the
// dispatcher, so the stack never grows with it; everything open on the way
// is closed as its owner unwinds.
struct EndOfRun {};

}  // namespace vox
