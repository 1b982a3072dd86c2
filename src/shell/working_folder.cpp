#include "shell/working_folder.h"

#include <filesystem>
#include <system_error>

namespace vox {

std::optional<std::string> EnterWorkingFolder(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::error_code error;
  std::filesystem::current_path(value, error);
  if (!error) return std::nullopt;
  return "cannot work in the folder VOXTREL_DIR names, \"" + std::string(value) +
         "\": " + error.message();
}

}  // namespace vox
