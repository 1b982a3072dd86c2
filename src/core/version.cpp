/*
 * Joins the three version numbers into one text.
 */
#include "core/version.h"

namespace vox {

// With two digits allowed, 3.1.10 and 3.11.0 would both read "3.110".
static_assert(kVersionMinor < 10 && kVersionPatch < 10,
              "the version box shows the minor and patch numbers as one digit each");

std::string ShownVersion() {
  return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) +
         std::to_string(kVersionPatch);
}

}  // namespace vox
