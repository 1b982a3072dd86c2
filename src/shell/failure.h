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

}  // namespace vox
