#include "platform/serial/lock_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace vox {

namespace {

std::string PidText(pid_t pid) {
  char text[32];
  std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
  return text;
}

// The process id in a lock's content: ten ASCII columns, or the four-byte
// binary form that old programs wrote. nullopt when it cannot be read.
std::optional<pid_t> ParsePid(const std::string& content) {
  size_t i = content.find_first_not_of(' ');
  size_t end = i;
  while (end < content.size() && content[end] >= '0' && content[end] <= '9') ++end;
  if (i != std::string::npos && end > i && end - i <= 10) {
    long value = std::strtol(content.substr(i, end - i).c_str(), nullptr, 10);
    if (value > 0 && value <= INT_MAX) return static_cast<pid_t>(value);
  }
  if (content.size() == 4) {
    int value = 0;
    std::memcpy(&value, content.data(), 4);
    if (value > 0) return static_cast<pid_t>(value);
  }
  return std::nullopt;
}

// The content of a lock file; nullopt when there is none (any longer).
std::optional<std::string> ReadLock(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  char buffer[64];
  ssize_t n = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

bool ProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// The scratch file holding the lock's content: the owner's process number.
void WriteScratch(const std::string& scratch, pid_t owner) {
  const std::string content = PidText(owner);
  ::unlink(scratch.c_str());  // left by an earlier process with our id
  int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) throw RuntimeFailure::FromErrno(errno, "cannot create the lock file " + scratch);
  // World-readable whatever the umask: other programs read the owner from it.
  bool ok = ::fchmod(fd, 0644) == 0 &&
            ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlink(scratch.c_str());
    throw RuntimeFailure::FromErrno(err, "cannot write a lock file");
  }
}

}  // namespace

std::string LockNameFor(const std::string& devicePath) {
  std::string path = devicePath;
  if (char* real = ::realpath(devicePath.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  size_t slash = path.find_last_of('/');
  return "LCK.." + (slash == std::string::npos ? path : path.substr(slash + 1));
}

LockFile::LockFile(const std::string& devicePath, const std::string& lockDir)
    : path_(lockDir + "/" + LockNameFor(devicePath)) {
  Acquire();
}

LockFile::~LockFile() { Release(); }

// The lock appears whole or not at all: the content is written to a scratch
// file first and then linked to the lock name, which fails if it exists.
void LockFile::Acquire() {
  const pid_t self = ::getpid();
  const std::string scratch =
      path_.substr(0, path_.find_last_of('/') + 1) + "LTMP." + std::to_string(self);
  WriteScratch(scratch, self);
  struct ScratchRemover {
    const std::string& path;
    ~ScratchRemover() { ::unlink(path.c_str()); }
  } remover{scratch};

  if (TryLink(scratch)) return;
  std::optional<std::string> content = ReadLock(path_);
  std::optional<pid_t> owner = content ? ParsePid(*content) : std::nullopt;
  if (owner && *owner == self) return;
  if (owner && ProcessAlive(*owner))
    throw PortInUse("the port is in use by process " + std::to_string(*owner) + " (" + path_ + ")",
                    *owner);
  // Left by a dead process: take it over, once.
  ::unlink(path_.c_str());
  if (!TryLink(scratch))
    throw RuntimeFailure("the port is in use (" + path_ + ")", FailureKind::InUse);
}

bool LockFile::TryLink(const std::string& scratch) {
  if (::link(scratch.c_str(), path_.c_str()) == 0) return true;
  if (errno == EEXIST) return false;
  throw RuntimeFailure::FromErrno(errno, "cannot create " + path_);
}

void LockFile::Release() {
  std::optional<std::string> content = ReadLock(path_);
  std::optional<pid_t> owner = content ? ParsePid(*content) : std::nullopt;
  if (owner && *owner == ::getpid()) ::unlink(path_.c_str());
}

}  // namespace vox
