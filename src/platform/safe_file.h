#pragma once
// Whole-file reads and writes that never leave a half-written file behind.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vox {

// Writes bytes to a scratch file in path's directory, flushes it to disk and
// renames it over path (a symbolic link is followed and kept). The new file
// gets mode, limited by the umask like any new file; it is created so, hence
// an owner-only file is never readable by others, not even briefly. On any
// failure the scratch file is removed, path is left as it was, and
// std::system_error is thrown.
void WriteFileSafely(const std::filesystem::path& path, std::string_view bytes,
                     std::filesystem::perms mode);

// As WriteFileSafely, but an existing file keeps its own permissions exactly;
// a new one gets fallback (limited by the umask).
void WriteFileKeepingMode(const std::filesystem::path& path, std::string_view bytes,
                          std::filesystem::perms fallback);

// The whole content of path, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace vox
