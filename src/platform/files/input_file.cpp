#include "platform/files/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vox {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

InputRead ReadAll(int fd) {
  InputRead read;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      read.error = LastError();  // a directory says so here
      break;
    }
    if (got == 0) break;
    read.bytes.append(buffer, static_cast<size_t>(got));
  }
  return read;
}

}  // namespace

InputRead ReadInputFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {"", LastError()};
  InputRead read = ReadAll(fd);
  ::close(fd);
  return read;
}

}  // namespace vox
