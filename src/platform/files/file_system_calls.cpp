/*
 * Passes each call straight to the operating system, leaving errno as it was set, and hands out
 * one shared object.
 */
#include "platform/files/file_system_calls.h"

#include <unistd.h>
#include <cstdio>

namespace vox {

long FileSystemCalls::Write(int fd, const void* data, size_t size) {
  return ::write(fd, data, size);
}

int FileSystemCalls::Sync(int fd) { return ::fsync(fd); }

int FileSystemCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }

FileSystemCalls& RealFileSystemCalls() {
  static FileSystemCalls real;
  return real;
}

}  // namespace vox
