#include "platform/files/owner_only_folder.h"

#include <sys/stat.h>

#include <cerrno>

namespace vox {

std::error_code MakeOwnerOnlyFolder(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return {};
  const std::filesystem::path parent = path.parent_path();
  if (!parent.empty() && parent != path)
    if (std::error_code parentError = MakeOwnerOnlyFolder(parent)) return parentError;
  // The mode at creation, so the folder is never open to others meanwhile.
  if (::mkdir(path.c_str(), S_IRWXU) == 0 || errno == EEXIST) {
    if (std::filesystem::is_directory(path, error)) return {};
    return std::make_error_code(std::errc::not_a_directory);
  }
  return {errno, std::generic_category()};
}

}  // namespace vox
