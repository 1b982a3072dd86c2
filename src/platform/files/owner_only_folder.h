#pragma once
// A folder of the user's own data, made where it is missing with no access
// for anyone else (as the XDG base directories are to be made), its missing
// parents likewise. A folder that is there already is left as it is.

#include <filesystem>
#include <system_error>

namespace vox {

// Empty when path is a folder now; the system's reason otherwise.
std::error_code MakeOwnerOnlyFolder(const std::filesystem::path& path);

}  // namespace vox
