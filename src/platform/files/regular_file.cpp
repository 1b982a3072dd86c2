#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vox {

namespace {

bool IsRegular(const struct stat& info) { return S_ISREG(info.st_mode); }

}  // namespace

int OpenRegularFileForReading(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !IsRegular(info)) return -1;
  // Without waiting, in case the name was swapped for a FIFO since the look;
  // the type is checked again on what was opened.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &info) != 0 || !IsRegular(info) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace vox
