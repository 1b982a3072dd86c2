#include "core/version.h"

namespace vox {

std::string ShownVersion() {
  return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) +
         std::to_string(kVersionPatch);
}

}  // namespace vox
