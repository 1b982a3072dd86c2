#include "platform/files/lock_holder_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/files/descriptor_lock.h"
#include "platform/files/file_identity.h"

namespace vox {

namespace {

constexpr int kMostTries = 20;
constexpr mode_t kLockFileMode = 0644;  // others may read who holds it

long PidWrittenIn(int fd) {
  char text[32] = {};
  ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  if (got <= 0) return 0;
  return std::strtol(text, nullptr, 10);
}

bool WritePid(int fd) {
  const std::string text = std::to_string(::getpid()) + "\n";
  return ::ftruncate(fd, 0) == 0 &&
         ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

// Whether the open file is still the one the name stands for: a holder
// that let go removed its file, and a lock on that one would guard nothing.
bool StillNamed(int fd, const std::filesystem::path& path) {
  const FileIdentity opened = IdentityOfDescriptor(fd);
  const FileIdentity named = IdentityOfName(path);
  return named.exists && opened.device == named.device && opened.inode == named.inode;
}

// A link, a directory or a device under the name was put there by
// someone: a guard that gave up silently would let two writers in.
LockHolderFile::State StateOfRefusal(int error) {
  switch (error) {
    case ELOOP:
    case EISDIR:
    case ENXIO:
    case ENOTDIR: return LockHolderFile::State::Blocked;
    default: return LockHolderFile::State::NotPossible;
  }
}

// Another user's file (in a folder others may write to) is no lock of ours.
bool IsOwnPlainFile(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

}  // namespace

LockHolderFile LockHolderFile::Take(const std::filesystem::path& path) {
  for (int attempt = 0; attempt < kMostTries; ++attempt) {
    int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, kLockFileMode);
    if (fd < 0) return LockHolderFile(path, StateOfRefusal(errno), -1, 0);
    if (!IsOwnPlainFile(fd)) {
      ::close(fd);
      return LockHolderFile(path, State::Blocked, -1, 0);
    }
    switch (LockWholeFile(fd)) {
      case DescriptorLock::HeldElsewhere: {
        const long pid = PidWrittenIn(fd);
        ::close(fd);
        return LockHolderFile(path, State::HeldByOther, -1, pid);
      }
      case DescriptorLock::Unsupported:
        ::close(fd);
        return LockHolderFile(path, State::NotPossible, -1, 0);
      case DescriptorLock::Taken: break;
    }
    if (!StillNamed(fd, path)) {
      ::close(fd);
      continue;
    }
    WritePid(fd);  // only for the others' messages: the lock holds without it
    return LockHolderFile(path, State::Held, fd, 0);
  }
  return LockHolderFile(path, State::NotPossible, -1, 0);
}

LockHolderFile::LockHolderFile(LockHolderFile&& other) noexcept
    : path_(std::move(other.path_)),
      state_(other.state_),
      fd_(other.fd_),
      holderPid_(other.holderPid_) {
  other.fd_ = -1;
  other.state_ = State::NotPossible;
}

LockHolderFile& LockHolderFile::operator=(LockHolderFile&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::move(other.path_);
    state_ = other.state_;
    fd_ = other.fd_;
    holderPid_ = other.holderPid_;
    other.fd_ = -1;
    other.state_ = State::NotPossible;
  }
  return *this;
}

LockHolderFile::~LockHolderFile() { Release(); }

void LockHolderFile::Release() {
  if (fd_ < 0) return;
  // Removed while still held, so nobody can take a lock on a file about to
  // go; one who opened it meanwhile sees it is no longer named and starts
  // again.
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace vox
