/*
 * Reads the end of a regular file. The size is taken from the open descriptor, the starting offset
 * follows from it, and positioned reads fill the buffer from there. Bytes appended after the size
 * was taken are not returned.
 */
#include "platform/files/file_tail.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure.h"
#include "platform/files/regular_file.h"

namespace vox {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void ThrowReadError() { throw RuntimeFailure::FromErrno(errno, "cannot read file"); }

}  // namespace

std::optional<FileTail> ReadFileTail(const std::filesystem::path& path, size_t maxBytes) {
  const int fd = OpenRegularFileForReading(path);
  if (fd < 0) return std::nullopt;
  Descriptor file(fd);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) ThrowReadError();
  const auto size = static_cast<size_t>(info.st_size);
  // With maxBytes 4096, a file of 10000 bytes starts at 5904; one of 3000 starts at 0 and is
  // whole.
  const size_t start = size > maxBytes ? size - maxBytes : 0;
  FileTail tail;
  tail.wholeFile = start == 0;
  tail.start = static_cast<int64_t>(start);
  tail.bytes.resize(size - start);
  size_t done = 0;
  while (done < tail.bytes.size()) {
    ssize_t got = ::pread(file.get(), tail.bytes.data() + done, tail.bytes.size() - done,
                          static_cast<off_t>(start + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowReadError();
    if (got == 0) break;  // cut shorter since the look: what is there
    done += static_cast<size_t>(got);
  }
  // Drops the zero bytes that resize put beyond what was really read.
  tail.bytes.resize(done);
  return tail;
}

}  // namespace vox
