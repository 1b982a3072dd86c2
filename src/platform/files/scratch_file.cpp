#include "platform/files/scratch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/files/descriptor_lock.h"
#include "platform/files/safe_file.h"
#include "platform/files/save_target.h"

namespace vox {

namespace fs = std::filesystem;

namespace {

constexpr int kMostTries = 20;

// Whether a lock is held on the open file, asked without taking one (which a
// file open only for reading could not).
bool HeldByAnother(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// Whether what stands under path is free to go: a link or a file no live
// writer holds. The lock is taken on the existing file itself, so a writer
// that holds it is never robbed of it. A file left read-only (made with a
// read-only list's mode) is looked at through a reading descriptor; a name
// that cannot be opened as a file at all (a directory) is left alone, and
// the caller takes another name.
bool IsAbandoned(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && errno == EACCES) {
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT;
    const bool free = !HeldByAnother(fd);
    ::close(fd);
    return free;
  }
  if (fd < 0) return errno == ELOOP || errno == ENOENT;  // a link holds nothing; gone meanwhile
  const bool free = LockWholeFile(fd) != DescriptorLock::HeldElsewhere;
  ::close(fd);
  return free;
}

// A name that cannot be freed (another user's file in a folder with the
// sticky bit, a read-only folder) is one to pass by, not a failure.
bool Unremovable(int error) { return error == EPERM || error == EACCES || error == EISDIR; }

}  // namespace

std::optional<ScratchFile> ScratchFile::TryCreate(const fs::path& path, fs::perms mode,
                                                  FileSystemCalls& calls) {
  const auto permBits = static_cast<mode_t>(mode & fs::perms::mask);
  for (int attempt = 0; attempt < kMostTries; ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, permBits);
    if (fd >= 0) {
      // Someone who took it for abandoned in the instant after its creation
      // is about to remove it: begin again.
      if (LockWholeFile(fd) != DescriptorLock::HeldElsewhere) return ScratchFile(fd, path, calls);
      ::close(fd);
      continue;
    }
    if (errno != EEXIST) ThrowErrno(errno, "cannot create " + path.string());
    if (!IsAbandoned(path)) return std::nullopt;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      if (Unremovable(errno)) return std::nullopt;
      ThrowErrno(errno, "cannot remove " + path.string());
    }
  }
  ThrowErrno(EBUSY, "cannot create " + path.string());
}

ScratchFile ScratchFile::Create(const fs::path& path, fs::perms mode, FileSystemCalls& calls) {
  std::optional<ScratchFile> made = TryCreate(path, mode, calls);
  if (!made) ThrowErrno(EBUSY, path.string() + " is being written by another program");
  return std::move(*made);
}

ScratchFile::ScratchFile(ScratchFile&& other) noexcept
    : fd_(other.fd_),
      path_(std::move(other.path_)),
      calls_(other.calls_),
      identity_(other.identity_) {
  other.fd_ = -1;
}

ScratchFile::~ScratchFile() {
  if (fd_ >= 0) ::close(fd_);
}

void ScratchFile::Append(std::string_view bytes) {
  if (fd_ < 0) ThrowErrno(EBADF, "scratch file " + path_.string() + " is closed");
  while (!bytes.empty()) {
    long written = calls_->Write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, "cannot write " + path_.string());
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void ScratchFile::Sync() {
  if (fd_ < 0) ThrowErrno(EBADF, "scratch file " + path_.string() + " is closed");
  if (calls_->Sync(fd_) != 0) ThrowErrno(errno, "cannot write " + path_.string());
}

bool ScratchFile::NameStillOurs() const {
  const FileIdentity named = IdentityOfName(path_);
  return named.exists && named.device == identity_.device && named.inode == identity_.inode;
}

void ScratchFile::ReplaceFile(const fs::path& target, const FileIdentity* expected) {
  Sync();
  const fs::path real = SaveTarget(target);
  if (expected && IdentityOf(real) != *expected) {
    if (!NameStillOurs()) ThrowErrno(ESTALE, path_.string() + " is no longer this file");
    throw FileChangedElsewhere(KeepUnsaved({.scratch = path_, .target = real}));
  }
  struct stat info {};
  if (::stat(real.c_str(), &info) == 0 && ::fchmod(fd_, info.st_mode & 07777) != 0)
    ThrowErrno(errno, "cannot set the permissions of " + path_.string());
  // Another program may have removed the name, or put its own file there;
  // whatever it stands for now is not what was written here.
  if (!NameStillOurs()) ThrowErrno(ESTALE, path_.string() + " is no longer this file");
  if (calls_->Rename(path_.c_str(), real.c_str()) == 0) {
    SyncDirectory(DirectoryOf(real), *calls_);
    ::close(fd_);
    fd_ = -1;
    return;
  }
  if (errno != EXDEV) ThrowErrno(errno, "cannot replace " + real.string());
  CopyAcrossFileSystems(real);
}

void ScratchFile::RemoveIfOwn() {
  if (NameStillOurs()) ::unlink(path_.c_str());
}

// No rename reaches another file system (a target there through a link), so
// the content is written again by the writer every other save uses: its own
// scratch file beside the target, renamed over it only once complete. That
// keeps this file where the caller expects it and adds no second way of
// replacing a file safely.
void ScratchFile::CopyAcrossFileSystems(const fs::path& real) {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) ThrowErrno(errno, "cannot look at " + path_.string());
  // A chunk at a time: a list with many records past its entries is never
  // held whole.
  WriteFileKeepingMode(
      real, [this](const ContentSink& put) { CopyFileContent(path_, put); },
      static_cast<fs::perms>(info.st_mode & 07777), *calls_);
}

}  // namespace vox
