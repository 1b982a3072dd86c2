#pragma once
// A file written piece by piece under a name of the caller's choosing, which
// takes another file's place only once it is complete and on disk.

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/files/file_identity.h"
#include "platform/files/file_system_calls.h"

namespace vox {

// The file is this writer's own: made with O_EXCL and locked (an advisory
// lock on the open file) from its creation until it has taken the target's
// place or is closed, so two writers of one name in one folder never share
// it, and it is renamed only while its name still stands for the file
// written.
class ScratchFile {
 public:
  // Creates path afresh, with mode (limited by the umask, like any new file)
  // from the start, so the copy of a private file is never open to others,
  // not even when it is left behind. Whatever stood under that name and no
  // live writer holds (a file left by an earlier run, read-only or not, a
  // link) is removed first, so nothing else is written through it. nullopt
  // when another writer holds the file of that name now, or it cannot be
  // removed (a directory, another user's file): the caller takes another. Its writes, flush and
  // rename go through calls, which must outlive it. Throws RuntimeFailure.
  static std::optional<ScratchFile> TryCreate(const std::filesystem::path& path,
                                              std::filesystem::perms mode,
                                              FileSystemCalls& calls = RealFileSystemCalls());
  // As TryCreate; a name held by another writer throws RuntimeFailure.
  static ScratchFile Create(const std::filesystem::path& path, std::filesystem::perms mode,
                            FileSystemCalls& calls = RealFileSystemCalls());

  ScratchFile(ScratchFile&& other) noexcept;
  ScratchFile& operator=(ScratchFile&&) = delete;
  ScratchFile(const ScratchFile&) = delete;
  ~ScratchFile();  // closes it; the file stays where it is

  const std::filesystem::path& path() const { return path_; }
  // What its writes go through; other saves of the same command use it too.
  FileSystemCalls& calls() const { return *calls_; }

  // Throws RuntimeFailure (a full disk, above all).
  void Append(std::string_view bytes);

  // Flushes the file to disk and renames it over target, then closes it. A
  // target that is a symbolic link is replaced where it points, the link
  // kept; an existing target's permissions are carried over. When that lies
  // on another file system, the content is written there as
  // WriteFileKeepingMode does, and this file stays for the caller to remove
  // (RemoveIfOwn). Throws RuntimeFailure, target then as it was, also when
  // this file's name no longer stands for it (another program removed or
  // replaced it): nothing else is ever renamed over target. With expected,
  // target is replaced only while it is that file: else this file is kept
  // beside it (KeepUnsaved) and FileChangedElsewhere is thrown.
  void ReplaceFile(const std::filesystem::path& target, const FileIdentity* expected = nullptr);

  // Removes the file by its name if the name still stands for it.
  void RemoveIfOwn();

 private:
  ScratchFile(int fd, std::filesystem::path path, FileSystemCalls& calls)
      : fd_(fd), path_(std::move(path)), calls_(&calls), identity_(IdentityOfDescriptor(fd)) {}
  void Sync();
  bool NameStillOurs() const;
  void CopyAcrossFileSystems(const std::filesystem::path& real);

  int fd_ = -1;
  std::filesystem::path path_;
  FileSystemCalls* calls_;
  FileIdentity identity_;  // the file made, by device and inode
};

}  // namespace vox
