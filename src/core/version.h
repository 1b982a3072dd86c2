#pragma once
// The program's version, from the one version number of the build.

#include <string>

#include "core/version_number.h"

namespace vox {

// The version box's form: the major number, a point, then the minor and
// patch numbers as one digit each ("3.00" for 3.0.0), as the program has
// always shown it.
std::string ShownVersion();

}  // namespace vox
