#pragma once
// Where a save may write: the rules every writer of the user's files shares.

#include <filesystem>
#include <string>

#include "platform/files/file_system_calls.h"

namespace vox {

// A RuntimeFailure for the system error number error.
[[noreturn]] void ThrowErrno(int error, const std::string& what);

// What a save may replace: a regular file the user can write, or a name that
// is not there yet, found at the end of path's symbolic links (so the link
// stays and the file it names is replaced). Anything else (a device, a FIFO,
// a directory, a write-protected file) throws RuntimeFailure, so the save
// fails as a full disk does.
std::filesystem::path SaveTarget(const std::filesystem::path& path);

// The folder a file's name lies in ("." for a bare name).
std::filesystem::path DirectoryOf(const std::filesystem::path& path);

// Makes a rename in dir durable; a failure here does not undo the save.
void SyncDirectory(const std::filesystem::path& dir, FileSystemCalls& calls);

}  // namespace vox
