#include "platform/files/append_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace vox {

namespace {

namespace fs = std::filesystem;

bool WriteAll(int fd, std::string_view bytes, FileSystemCalls& calls) {
  while (!bytes.empty()) {
    long written = calls.Write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Whether the file open on fd, size bytes long, ends with lineEnd.
bool EndsWith(int fd, off_t size, std::string_view lineEnd, bool& ok) {
  ok = true;
  if (size < static_cast<off_t>(lineEnd.size())) return false;
  std::string tail(lineEnd.size(), '\0');
  ssize_t got = ::pread(fd, tail.data(), tail.size(), size - static_cast<off_t>(tail.size()));
  if (got != static_cast<ssize_t>(tail.size())) {
    ok = false;
    return false;
  }
  return tail == lineEnd;
}

}  // namespace

FileProbe ProbeReadable(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0)
    return errno == ENOENT ? FileProbe::Missing : FileProbe::Unreadable;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return FileProbe::Unreadable;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return FileProbe::Unreadable;
  ::close(fd);
  return FileProbe::Readable;
}

bool CreateNewFile(const fs::path& path, std::string_view bytes, fs::perms mode,
                   FileSystemCalls& calls) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                  static_cast<mode_t>(mode & fs::perms::mask));
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes, calls) && calls.Sync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlink(path.c_str());  // only ever the file made just now
  return ok;
}

namespace {

// Why a file open on fd, or standing at path, is not one of the user's own.
int RefusalOf(const struct stat& info) {
  if (S_ISLNK(info.st_mode)) return ELOOP;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  if (info.st_uid != ::geteuid()) return EPERM;
  return 0;
}

// What one append adds: the bytes, and the line end they never continue a
// torn last line without.
struct Addition {
  std::string_view bytes;
  std::string_view lineEnd;
};

bool Append(const fs::path& path, Addition addition, FileSystemCalls& calls, int* error,
            bool ownOnly) {
  const auto [bytes, lineEnd] = addition;
  int failure = 0;
  auto failed = [&failure](int why) {
    if (!failure) failure = why ? why : EIO;
    return false;
  };
  // Read access as well, to look at how the file ends.
  int fd =
      ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NONBLOCK | (ownOnly ? O_NOFOLLOW : 0));
  if (fd < 0) {
    if (error) *error = errno;
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 ? (S_ISREG(info.st_mode) || failed(EINVAL)) : failed(errno);
  if (ok && ownOnly && RefusalOf(info) != 0) ok = failed(RefusalOf(info));
  std::string record;
  if (ok) {
    // An empty file has no last line to continue.
    bool torn = info.st_size > 0 && !EndsWith(fd, info.st_size, lineEnd, ok);
    if (!ok) failed(errno);
    if (torn) record = lineEnd;
  }
  record += bytes;
  if (ok && !WriteAll(fd, record, calls)) {
    failed(errno);
    // A full disk may take part of the record: the part goes again, so
    // the log never holds half a record (nothing more to do if that fails).
    [[maybe_unused]] const bool cut = ::ftruncate(fd, info.st_size) == 0;
    ok = false;
  }
  if (ok && calls.Sync(fd) != 0) ok = failed(errno);
  if (::close(fd) != 0 && ok) ok = failed(errno);
  if (!ok && error) *error = failure;
  return ok;
}

}  // namespace

bool AppendToFile(const fs::path& path, std::string_view bytes, std::string_view lineEnd,
                  FileSystemCalls& calls, int* error) {
  return Append(path, {.bytes = bytes, .lineEnd = lineEnd}, calls, error, false);
}

bool AppendToOwnFile(const fs::path& path, std::string_view bytes, std::string_view lineEnd,
                     int* error) {
  return Append(path, {.bytes = bytes, .lineEnd = lineEnd}, RealFileSystemCalls(), error, true);
}

int OwnFileRefusal(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
  return RefusalOf(info);
}

}  // namespace vox
