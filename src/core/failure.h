#pragma once
// A failure of the operating system or the run time (a missing or locked
// file, a full disk, a port that cannot be opened). It is not handled where
// it happens: the dispatcher sends it to the active error trap.

#include <stdexcept>
#include <string>

namespace vox {

struct RuntimeFailure : std::runtime_error {
  explicit RuntimeFailure(const std::string& what) : std::runtime_error(what) {}
};

// The program must end now, its last window already shown (the modem that
// answers no command). Thrown from deep inside a command, caught only by the
// dispatcher, so the stack never grows with it; everything open on the way
// is closed as its owner unwinds.
struct EndOfRun {};

}  // namespace vox
