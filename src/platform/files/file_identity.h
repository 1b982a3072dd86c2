#pragma once
// Which file a name stood for when it was read, so a save can tell that
// another program has replaced or changed it since.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace vox {

struct FileIdentity {
  bool exists = false;  // false: nothing stood under the name
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;  // modification time in nanoseconds
  bool operator==(const FileIdentity&) const = default;
};

// What path names now, its symbolic links followed.
FileIdentity IdentityOf(const std::filesystem::path& path);
// What the name path itself is (a symbolic link is not followed).
FileIdentity IdentityOfName(const std::filesystem::path& path);
// What the open descriptor fd is.
FileIdentity IdentityOfDescriptor(int fd);

// A file a save did not replace, and where what the save would have written
// was kept instead.
struct UnsavedCopy {
  std::filesystem::path file;    // as the other program left it
  std::filesystem::path keptAs;  // empty when even the copy could not be written
};

// A save that found its file no longer the one that was read. Nothing was
// replaced: the file stays as the other program left it, and what this save
// would have written is kept whole under keptAs (empty when even that
// could not be written).
struct FileChangedElsewhere : std::runtime_error {
  explicit FileChangedElsewhere(UnsavedCopy copy)
      : std::runtime_error(copy.file.string() + " was changed by another program"),
        keptAs(std::move(copy.keptAs)) {}
  std::filesystem::path keptAs;
};

// The suffix of the file that keeps what a save or an append could not put in
// its place ("vxtr.lst" gives "vxtr.lst.unsaved").
inline constexpr std::string_view kUnsavedSuffix = ".unsaved";

}  // namespace vox
