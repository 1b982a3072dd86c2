/*
 * Reads an input to its end, or tries just one byte to learn why it cannot be read. Either way a
 * failure is kept as the errno of the call that failed, taken before close can change it.
 */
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
  // After a failed read, the bytes read before it stay in the result beside the error.
  InputRead read = ReadAll(fd);
  ::close(fd);
  return read;
}

std::string WhyUnreadable(const std::filesystem::path& path) {
  // Non-blocking, so that a pipe with no writer does not hold the program.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  std::error_code error;
  if (fd < 0) {
    error = LastError();
  } else {
    char byte;
    ssize_t got;
    do got = ::read(fd, &byte, 1);
    while (got < 0 && errno == EINTR);
    // EAGAIN means a pipe that has a writer but no data yet, which counts as readable.
    if (got < 0 && errno != EAGAIN) error = LastError();
    ::close(fd);
  }
  if (!error) return "";
  return path.filename().string() + ": " + error.message();
}

}  // namespace vox
