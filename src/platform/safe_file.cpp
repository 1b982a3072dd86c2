/*
 * Saves a whole file by way of a scratch file, and reads one into a string. Both writers end in
 * Replace, which fills, flushes and closes the scratch file before renaming it over the target,
 * and syncs the directory last. The steps in between return an errno rather than throw, so that
 * Replace can unlink the scratch file before it reports the failure.
 */
#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

#include "platform/regular_file.h"
#include "platform/save_target.h"

namespace vox {

namespace {

namespace fs = std::filesystem;

struct Scratch {
  int fd = -1;
  fs::path path;
};

// A new, unique scratch file beside target; O_EXCL so nothing existing is
// ever reused or followed.
Scratch CreateScratch(const fs::path& target, fs::perms mode) {
  std::random_device random;
  const auto permBits = static_cast<mode_t>(mode & fs::perms::mask);
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = DirectoryOf(target) /
        ("." + target.filename().string() + "." + std::to_string(random() % 1000000000u) + ".tmp");
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permBits);
    if (fd >= 0) return {fd, candidate};
    // Only a name already taken is worth another random number; other errors end the search at
    // once.
    if (errno != EEXIST) ThrowErrno(errno, "cannot create a scratch file for " + target.string());
  }
  ThrowErrno(EEXIST, "cannot create a scratch file for " + target.string());
}

// 0 on success, else the errno of the failing call.
int WriteAll(int fd, std::string_view bytes, FileSystemCalls& calls) {
  while (!bytes.empty()) {
    long written = calls.Write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take only part: if 4 of 10 bytes went out, the next round offers the remaining
    // 6.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

int FillAndClose(Scratch& scratch, std::string_view bytes, const std::optional<fs::perms>& exact,
                 FileSystemCalls& calls) {
  int error = WriteAll(scratch.fd, bytes, calls);
  // The umask has already cut the mode given to open, but does not touch fchmod: 0664 created as
  // 0644 under umask 022 becomes 0664 again.
  if (!error && exact &&
      ::fchmod(scratch.fd, static_cast<mode_t>(*exact & fs::perms::mask)) != 0) {
    error = errno;
  }
  if (!error && calls.Sync(scratch.fd) != 0) error = errno;
  // Closes even after a failure, so the descriptor does not leak, but the first error is the one
  // kept.
  if (::close(scratch.fd) != 0 && !error) error = errno;
  scratch.fd = -1;
  return error;
}

void Replace(const fs::path& path, std::string_view bytes, fs::perms createMode,
             const std::optional<fs::perms>& exactMode, FileSystemCalls& calls) {
  fs::path target = SaveTarget(path);
  Scratch scratch = CreateScratch(target, createMode);
  int error = FillAndClose(scratch, bytes, exactMode, calls);
  if (!error && calls.Rename(scratch.path.c_str(), target.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(scratch.path.c_str());
    ThrowErrno(error, "cannot write " + target.string());
  }
  SyncDirectory(DirectoryOf(target), calls);
}

}  // namespace

void WriteFileSafely(const fs::path& path, std::string_view bytes, fs::perms mode,
                     FileSystemCalls& calls) {
  Replace(path, bytes, mode, std::nullopt, calls);
}

void WriteFileKeepingMode(const fs::path& path, std::string_view bytes, fs::perms fallback,
                          FileSystemCalls& calls) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  // A missing file has no permissions to keep, so it takes the fallback.
  if (!ec && fs::is_regular_file(status)) {
    Replace(path, bytes, status.permissions(), status.permissions(), calls);
  } else {
    Replace(path, bytes, fallback, std::nullopt, calls);
  }
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  int fd = OpenRegularFileForReading(path);
  if (fd < 0) return std::nullopt;
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    // End of file; an empty file thus gives an empty string, not nullopt.
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return content;
}

}  // namespace vox
