#pragma once
// Whole-file reads and writes that never leave a half-written file behind.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/file_identity.h"
#include "platform/files/file_system_calls.h"

namespace vox {

// Writes bytes to a scratch file in path's directory, flushes it to disk and
// renames it over path (a symbolic link is followed and kept). The new file
// gets mode, limited by the umask like any new file; it is created so, hence
// an owner-only file is never readable by others, not even briefly. On any
// failure the scratch file is removed, path is left as it was, and
// RuntimeFailure is thrown.
// Only a regular file, or a name not there yet, is replaced (at the end of a
// link too): a device, a FIFO or a directory fails the save. So does a file
// the user cannot write, and one without its owner's write bit, which even
// root, whom permissions do not stop, does not replace.
// Writes, flushes and renames through calls.
void WriteFileSafely(const std::filesystem::path& path, std::string_view bytes,
                     std::filesystem::perms mode, FileSystemCalls& calls = RealFileSystemCalls());

// What a save of a file that was read expects to find under its name, and
// what it leaves there.
struct SaveCheck {
  FileIdentity expected;  // the file as it was read (exists false: there was none)
  FileIdentity written;   // set by a successful save: the new file
};

// As WriteFileSafely, but an existing file keeps its own permissions exactly;
// a new one gets fallback (limited by the umask). With check, the file is
// replaced only while it is still the one that was read: if another program
// has put another file there or changed it, nothing is replaced, the new
// content is kept whole beside it (KeepUnsaved) and FileChangedElsewhere is
// thrown.
void WriteFileKeepingMode(const std::filesystem::path& path, std::string_view bytes,
                          std::filesystem::perms fallback,
                          FileSystemCalls& calls = RealFileSystemCalls(),
                          SaveCheck* check = nullptr);

// A file's content handed over piece by piece, so that a large part of it can
// be copied from another file instead of being held in memory: the writer
// calls the sink with each piece in order. A sink throws RuntimeFailure
// when a piece cannot be written; so may the writer, when what it copies
// cannot be read, and the save then fails as for a full disk.
using ContentSink = std::function<void(std::string_view)>;
using ContentWriter = std::function<void(const ContentSink&)>;

// As above, the content written piece by piece through one scratch file.
void WriteFileKeepingMode(const std::filesystem::path& path, const ContentWriter& content,
                          std::filesystem::perms fallback,
                          FileSystemCalls& calls = RealFileSystemCalls(),
                          SaveCheck* check = nullptr);

// Hands path's bytes to put, a chunk at a time. Throws RuntimeFailure when
// path cannot be opened or read.
void CopyFileContent(const std::filesystem::path& path, const ContentSink& put);

// A complete scratch file, and the file (in whose folder it is) it was to
// replace.
struct ScratchFor {
  std::filesystem::path scratch;
  std::filesystem::path target;
};

// Gives the complete file scratch (in target's folder) the name target +
// kUnsavedSuffix, or that name and a number when it is taken, never
// replacing anything; scratch's own name goes. Target, and the name given
// (empty when none could be).
UnsavedCopy KeepUnsaved(const ScratchFor& unsaved);

// The whole content of path, or nullopt when it cannot be opened or read or
// is not a regular file.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace vox
