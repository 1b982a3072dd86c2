#pragma once
// Files that are only ever added to (the call log): created once, never
// replaced, and appended to a whole record at a time.

#include <filesystem>
#include <string_view>

#include "platform/files/file_system_calls.h"

namespace vox {

enum class FileProbe {
  Missing,     // nothing of that name (not even a broken link)
  Readable,    // a regular file that opens for reading
  Unreadable,  // something of that name that cannot be read as a file
};

// How path stands, tried the way a reader would open it (a FIFO or device of
// that name is never opened).
FileProbe ProbeReadable(const std::filesystem::path& path);

// Creates path holding bytes. Fails when anything of that name exists, so
// nothing is ever replaced; a file it made but could not fill is removed
// again. The new file gets mode, limited by the umask.
bool CreateNewFile(const std::filesystem::path& path, std::string_view bytes,
                   std::filesystem::perms mode, FileSystemCalls& calls = RealFileSystemCalls());

// Adds bytes at the end of the existing regular file path with one write.
// When the file is not empty and does not end with lineEnd, lineEnd goes
// first, so the bytes never continue a torn last line. False on any failure;
// a write that fails part way is cut off again, so the file holds what it
// held before (a failed flush leaves the whole record in place). Writes go
// through calls. On failure error (when given) gets the reason, an errno.
bool AppendToFile(const std::filesystem::path& path, std::string_view bytes,
                  std::string_view lineEnd, FileSystemCalls& calls = RealFileSystemCalls(),
                  int* error = nullptr);

// AppendToFile for a file of the program's own beside a list, in a folder
// others may write to: a link under its name is never followed, and only a
// regular file of the user's is added to (else false, error ELOOP, EPERM).
bool AppendToOwnFile(const std::filesystem::path& path, std::string_view bytes,
                     std::string_view lineEnd, int* error = nullptr);

// Whether what stands at path may be written as a file of the user's own: a
// missing name, or a regular file (not a link) the user owns. Else the
// reason, an errno (ELOOP for a link, EPERM for another's file, EISDIR).
int OwnFileRefusal(const std::filesystem::path& path);

}  // namespace vox
