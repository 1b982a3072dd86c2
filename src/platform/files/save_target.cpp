#include "platform/files/save_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure.h"

namespace vox {

namespace fs = std::filesystem;

namespace {

constexpr int kMostLinks = 40;  // as many as the system follows in one name

// The name at the end of path's chain of symbolic links (path itself when it
// is none), so a list kept elsewhere through a link is replaced where it
// lives and the link stays.
fs::path FollowLinks(fs::path path) {
  for (int hop = 0; hop < kMostLinks; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    fs::path next = fs::read_symlink(path, ec);
    if (ec) ThrowErrno(ec.value(), "cannot follow the link " + path.string());
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  ThrowErrno(ELOOP, "too many links from " + path.string());
}

// The owner's write bit decides as well as access(): root passes every
// permission check, yet a file its owner made read-only is one the user
// does not want replaced.
bool WriteProtected(const fs::path& path, const struct stat& info) {
  return (info.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace

[[noreturn]] void ThrowErrno(int error, const std::string& what) {
  throw RuntimeFailure::FromErrno(error, what);
}

// What a save may replace: a regular file the user can write, or a name that
// is not there yet. Anything else (a device, a FIFO, a directory, at the end
// of a link too) fails the save, as a full disk does.
fs::path SaveTarget(const fs::path& path) {
  fs::path target = FollowLinks(path);
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return target;
    ThrowErrno(errno, "cannot look at " + target.string());
  }
  if (!S_ISREG(info.st_mode)) ThrowErrno(EINVAL, target.string() + " is not a regular file");
  if (WriteProtected(target, info)) ThrowErrno(EACCES, target.string() + " is write-protected");
  return target;
}

fs::path DirectoryOf(const fs::path& path) {
  fs::path dir = path.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

void SyncDirectory(const fs::path& dir, FileSystemCalls& calls) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  calls.Sync(fd);
  ::close(fd);
}

}  // namespace vox
