#pragma once
// The system calls that put the user's files on disk, behind one interface,
// so that a test can make any one of them fail (a full disk, an I/O error,
// a quota) and see that no save loses the old file. Every writer of the
// user's files (platform/files/safe_file.h, platform/files/scratch_file.h) makes its
// writes, flushes and renames through one of these.

#include <cstddef>

namespace vox {

class FileSystemCalls {
 public:
  virtual ~FileSystemCalls() = default;
  // As write(2), fsync(2) and rename(2): -1 with errno set on failure.
  virtual long Write(int fd, const void* data, size_t size);
  virtual int Sync(int fd);
  virtual int Rename(const char* from, const char* to);
};

// The operating system's own calls (the base class as it stands; stateless).
FileSystemCalls& RealFileSystemCalls();

}  // namespace vox
