#include "platform/scratch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/safe_file.h"
#include "platform/save_target.h"

namespace vox {

namespace fs = std::filesystem;

ScratchFile ScratchFile::Create(const fs::path& path, fs::perms mode) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    ThrowErrno(errno, "cannot remove " + path.string());
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                  static_cast<mode_t>(mode & fs::perms::mask));
  if (fd < 0) ThrowErrno(errno, "cannot create " + path.string());
  return ScratchFile(fd, path);
}

ScratchFile::ScratchFile(ScratchFile&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

ScratchFile::~ScratchFile() {
  if (fd_ >= 0) ::close(fd_);
}

void ScratchFile::Append(std::string_view bytes) {
  if (fd_ < 0) ThrowErrno(EBADF, "scratch file " + path_.string() + " is closed");
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, "cannot write " + path_.string());
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void ScratchFile::Close() {
  if (fd_ < 0) ThrowErrno(EBADF, "scratch file " + path_.string() + " is closed");
  int error = ::fsync(fd_) != 0 ? errno : 0;
  if (::close(fd_) != 0 && !error) error = errno;
  fd_ = -1;
  if (error) ThrowErrno(error, "cannot write " + path_.string());
}

void ScratchFile::ReplaceFile(const fs::path& target) {
  Close();
  const fs::path real = SaveTarget(target);
  struct stat info {};
  if (::stat(real.c_str(), &info) == 0 && ::chmod(path_.c_str(), info.st_mode & 07777) != 0)
    ThrowErrno(errno, "cannot set the permissions of " + path_.string());
  if (::rename(path_.c_str(), real.c_str()) == 0) {
    SyncDirectory(DirectoryOf(real));
    return;
  }
  if (errno != EXDEV) ThrowErrno(errno, "cannot replace " + real.string());
  CopyAcrossFileSystems(real);
}

// No rename reaches another file system (a target there through a link), so
// the content is written again by the writer every other save uses: its own
// scratch file beside the target, renamed over it only once complete. That
// keeps this file where the caller expects it and adds no second way of
// replacing a file safely.
void ScratchFile::CopyAcrossFileSystems(const fs::path& real) {
  std::optional<std::string> bytes = ReadWholeFile(path_);
  if (!bytes) ThrowErrno(EIO, "cannot read " + path_.string());
  struct stat info {};
  if (::stat(path_.c_str(), &info) != 0) ThrowErrno(errno, "cannot look at " + path_.string());
  WriteFileKeepingMode(real, *bytes, static_cast<fs::perms>(info.st_mode & 07777));
}

}  // namespace vox
