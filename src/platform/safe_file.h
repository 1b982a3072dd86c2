#pragma once
// Whole-file reads and writes that never leave a half-written file behind.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system_calls.h"

namespace vox {

// Writes bytes to a scratch file in path's directory, flushes it to disk and
// renames it over path (a symbolic link is followed and kept). The new file
// gets mode, limited by the umask like any new file; it is created so, hence
// an owner-only file is never readable by others, not even briefly. On any
// failure the scratch file is removed, path is left as it was, and
// std::system_error is thrown.
// Only a regular file, or a name not there yet, is replaced (at the end of a
// link too): a device, a FIFO or a directory fails the save. So does a file
// the user cannot write, and one without its owner's write bit, which even
// root, whom permissions do not stop, does not replace.
// Writes, flushes and renames through calls.
void WriteFileSafely(const std::filesystem::path& path, std::string_view bytes,
                     std::filesystem::perms mode, FileSystemCalls& calls = RealFileSystemCalls());

// As WriteFileSafely, but an existing file keeps its own permissions exactly;
// a new one gets fallback (limited by the umask).
void WriteFileKeepingMode(const std::filesystem::path& path, std::string_view bytes,
                          std::filesystem::perms fallback,
                          FileSystemCalls& calls = RealFileSystemCalls());

// The whole content of path, or nullopt when it cannot be opened or read or
// is not a regular file.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace vox
