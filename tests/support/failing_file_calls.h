#pragma once
// File system calls that fail the nth write, flush or rename with a chosen
// error (as a full disk, an I/O error or a quota would), and otherwise do the
// real thing. With n = 0 nothing fails and the calls are only counted.
// A write can also fail part way, as a disk that fills up does: the nth
// write puts the first half of its bytes on disk and says so, and the write
// that follows fails.

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/files/file_system_calls.h"

namespace vox::test {

enum class FileCall { Write, Sync, Rename };
inline constexpr std::array kFileCalls = {FileCall::Write, FileCall::Sync, FileCall::Rename};

inline const char* FileCallName(FileCall call) {
  switch (call) {
    case FileCall::Write: return "write";
    case FileCall::Sync: return "fsync";
    case FileCall::Rename: return "rename";
  }
  return "?";
}

// Which call fails, the how-manyth of its kind, with which errno, and
// whether a failing write first puts half its bytes on disk.
struct FileFailure {
  FileCall call = FileCall::Write;
  int nth = 0;
  int error = 0;
  bool partWritten = false;
};

class FailingFileCalls : public FileSystemCalls {
 public:
  FailingFileCalls() = default;
  explicit FailingFileCalls(const FileFailure& failure)
      : call_(failure.call),
        nth_(failure.nth),
        error_(failure.error),
        partWritten_(failure.partWritten) {}

  long Write(int fd, const void* data, size_t size) override {
    if (failNextWrite_) {
      failNextWrite_ = false;
      errno = error_;
      return -1;
    }
    if (Fails(FileCall::Write, NameOf(fd))) {
      if (!partWritten_ || size < 2) return -1;
      failNextWrite_ = true;
      return FileSystemCalls::Write(fd, data, size / 2);
    }
    return FileSystemCalls::Write(fd, data, size);
  }
  int Sync(int fd) override {
    if (Fails(FileCall::Sync, NameOf(fd), IsDirectory(fd))) return -1;
    return FileSystemCalls::Sync(fd);
  }
  int Rename(const char* from, const char* to) override {
    if (Fails(FileCall::Rename, std::filesystem::path(to).filename())) return -1;
    return FileSystemCalls::Rename(from, to);
  }

  int Count(FileCall call) const { return counts_[static_cast<size_t>(call)]; }
  bool failed() const { return failed_; }
  // The file the failed call was about (for a rename, its new name), and
  // whether it was a folder's flush (which a save does not depend on).
  const std::string& failedFile() const { return failedFile_; }
  bool failedOnFolder() const { return failedOnFolder_; }

 private:
  bool Fails(FileCall call, const std::string& file, bool folder = false) {
    int& count = counts_[static_cast<size_t>(call)];
    if (++count != nth_ || call != call_) return false;
    failed_ = true;
    failedFile_ = file;
    failedOnFolder_ = folder;
    errno = error_;
    return true;
  }
  static std::string NameOf(int fd) {
    std::error_code ec;
    auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    return ec ? "" : target.filename().string();
  }
  static bool IsDirectory(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  }

  FileCall call_ = FileCall::Write;
  int nth_ = 0;
  int error_ = 0;
  std::array<int, 3> counts_{};
  bool failed_ = false;
  std::string failedFile_;
  bool failedOnFolder_ = false;
  bool partWritten_ = false;
  bool failNextWrite_ = false;
};

}  // namespace vox::test
