#pragma once
// A file written piece by piece under a name of the caller's choosing, which
// takes another file's place only once it is complete and on disk.

#include <filesystem>
#include <string_view>

namespace vox {

class ScratchFile {
 public:
  // Creates path afresh, with mode (limited by the umask, like any new file)
  // from the start, so the copy of a private file is never open to others,
  // not even when it is left behind. Whatever stood under that name (a file
  // left by an earlier run, a link) is removed first, so nothing else is
  // written through it. Throws std::system_error.
  static ScratchFile Create(const std::filesystem::path& path, std::filesystem::perms mode);

  ScratchFile(ScratchFile&& other) noexcept;
  ScratchFile& operator=(ScratchFile&&) = delete;
  ScratchFile(const ScratchFile&) = delete;
  ~ScratchFile();  // closes it; the file stays where it is

  const std::filesystem::path& path() const { return path_; }

  // Throws std::system_error (a full disk, above all).
  void Append(std::string_view bytes);

  // Flushes the file to disk, closes it and renames it over target. A target
  // that is a symbolic link is replaced where it points, the link kept; an
  // existing target's permissions are carried over. When that lies on
  // another file system, the content is written there as WriteFileKeepingMode
  // does, and this file stays for the caller to remove. Throws
  // std::system_error; target is then as it was.
  void ReplaceFile(const std::filesystem::path& target);

 private:
  ScratchFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  void Close();
  void CopyAcrossFileSystems(const std::filesystem::path& real);

  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace vox
