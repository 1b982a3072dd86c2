/*
 * Replaces a file in one step, so that a reader finds either the old content or the new. Replace
 * runs the sequence: a scratch file beside the target is created, filled, flushed and closed, the
 * target is compared with what the caller expects, and the rename follows. Within these steps
 * failures travel as errno values until Replace removes the scratch file and throws. When the
 * comparison fails, KeepUnsaved gives the scratch file a lasting name instead.
 */
#include "platform/files/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

#include <cerrno>
#include <random>
#include <system_error>

#include "platform/failure.h"
#include "platform/files/regular_file.h"
#include "platform/files/save_target.h"

namespace vox {

namespace {

namespace fs = std::filesystem;

constexpr size_t kCopyChunk = 65536;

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
    // Kept in the target's own folder because a rename cannot cross file systems. For "vxtr.lst" a
    // name looks like ".vxtr.lst.4711.tmp".
    fs::path candidate = DirectoryOf(target) / ("." + target.filename().string() + "." +
                                                std::to_string(random() % 1000000000u) + ".tmp");
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permBits);
    if (fd >= 0) return {fd, candidate};
    // Only a name already taken is worth another draw; other errors would meet the next name as
    // well.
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
    // A write may take less than it was given: if 4 of 10 bytes went out, the loop goes on with
    // the other 6.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

// 0 on success, else the errno of the failing write or of the content's
// own failure (a file it copies that cannot be read).
int WriteContent(int fd, const ContentWriter& content, FileSystemCalls& calls) {
  try {
    content([&](std::string_view piece) {
      // Throwing is how the sink stops the writer in the middle; the handlers below turn the
      // exception back into a number.
      if (int error = WriteAll(fd, piece, calls)) ThrowErrno(error, "cannot write");
    });
  } catch (const RuntimeFailure& failure) {
    // A failure without a number becomes EIO, since 0 would be taken for success.
    return failure.errorNumber() != 0 ? failure.errorNumber() : EIO;
  } catch (const std::system_error& failure) {  // from the file system library
    return failure.code().value() != 0 ? failure.code().value() : EIO;
  }
  return 0;
}

// Closes scratch.fd on every path. The scratch file is removed here only when an exception passes
// through; for a returned error the caller removes it.
int FillAndClose(Scratch& scratch, const ContentWriter& content,
                 const std::optional<fs::perms>& exact, FileSystemCalls& calls,
                 FileIdentity& written) {
  int error = 0;
  try {
    error = WriteContent(scratch.fd, content, calls);
  } catch (...) {  // any other failure of the content leaves no scratch file either
    ::close(scratch.fd);
    ::unlink(scratch.path.c_str());
    throw;
  }
  // The umask has already cut the mode given to open: 0666 under umask 022 made the file 0644, and
  // this sets 0666 again.
  if (!error && exact && ::fchmod(scratch.fd, static_cast<mode_t>(*exact & fs::perms::mask)) != 0) {
    error = errno;
  }
  // Flushed before the rename, so that after a crash the target's name does not stand for content
  // that never reached the disk.
  if (!error && calls.Sync(scratch.fd) != 0) error = errno;
  // A rename keeps the inode, the size and the modification time.
  if (!error) written = IdentityOfDescriptor(scratch.fd);
  // Closing can report a late write error too, but an earlier error is the one kept.
  if (::close(scratch.fd) != 0 && !error) error = errno;
  scratch.fd = -1;
  return error;
}

void Replace(const fs::path& path, const ContentWriter& content, fs::perms createMode,
             const std::optional<fs::perms>& exactMode, FileSystemCalls& calls, SaveCheck* check) {
  fs::path target = SaveTarget(path);
  Scratch scratch = CreateScratch(target, createMode);
  FileIdentity written;
  int error = FillAndClose(scratch, content, exactMode, calls, written);
  // Looked at last, just before the rename, so the window for another
  // writer is as small as it can be.
  if (!error && check && IdentityOf(target) != check->expected)
    throw FileChangedElsewhere(KeepUnsaved({.scratch = scratch.path, .target = target}));
  if (!error && calls.Rename(scratch.path.c_str(), target.c_str()) != 0) error = errno;
  // The number is held in error, so the unlink below cannot change what is reported.
  if (error) {
    ::unlink(scratch.path.c_str());
    ThrowErrno(error, "cannot write " + target.string());
  }
  // The new name is an entry in the folder, so flushing the file alone does not cover the rename.
  SyncDirectory(DirectoryOf(target), calls);
  // Reached only after the rename has succeeded; a failed save leaves this field as it was.
  if (check) check->written = written;
}

ContentWriter WholeText(std::string_view bytes) {
  // Captures the view, not the text, so the caller's bytes must outlive the writer. Here the
  // writer runs before the save returns.
  return [bytes](const ContentSink& put) { put(bytes); };
}

}  // namespace

void WriteFileSafely(const fs::path& path, std::string_view bytes, fs::perms mode,
                     FileSystemCalls& calls) {
  Replace(path, WholeText(bytes), mode, std::nullopt, calls, nullptr);
}

void WriteFileKeepingMode(const fs::path& path, std::string_view bytes, fs::perms fallback,
                          FileSystemCalls& calls, SaveCheck* check) {
  WriteFileKeepingMode(path, WholeText(bytes), fallback, calls, check);
}

void WriteFileKeepingMode(const fs::path& path, const ContentWriter& content, fs::perms fallback,
                          FileSystemCalls& calls, SaveCheck* check) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (!ec && fs::is_regular_file(status)) {
    // The old mode serves twice: at creation, so a 0600 file's scratch is never wider than 0600,
    // and again as the exact mode that undoes the umask.
    Replace(path, content, status.permissions(), status.permissions(), calls, check);
  } else {
    Replace(path, content, fallback, std::nullopt, calls, check);
  }
}

void CopyFileContent(const fs::path& path, const ContentSink& put) {
  int fd = OpenRegularFileForReading(path);
  if (fd < 0) ThrowErrno(errno != 0 ? errno : EIO, "cannot open " + path.string());
  std::string chunk(kCopyChunk, '\0');
  for (;;) {
    ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Saved first, because close may set errno itself.
      const int error = errno;
      ::close(fd);
      ThrowErrno(error, "cannot read " + path.string());
    }
    if (got == 0) break;
    try {
      put(std::string_view(chunk.data(), static_cast<size_t>(got)));
    } catch (...) {
      ::close(fd);
      // The sink may throw, so the descriptor is closed before the exception goes on.
      throw;
    }
  }
  ::close(fd);
}

UnsavedCopy KeepUnsaved(const ScratchFor& unsaved) {
  const auto& [scratch, target] = unsaved;
  constexpr int kMostTries = 100;
  const std::string stem = target.string() + std::string(kUnsavedSuffix);
  for (int n = 1; n <= kMostTries; ++n) {
    // The names tried end in ".unsaved", then ".unsaved.2", up to ".unsaved.100".
    fs::path kept = n == 1 ? fs::path(stem) : fs::path(stem + "." + std::to_string(n));
    // Never replaces an existing name; link() where the file system has no
    // such rename.
    int moved = ::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE);
    // EINVAL is the answer of a file system without the no-replace flag. A link also refuses an
    // existing name, with EEXIST, so the test below serves both ways.
    if (moved != 0 && errno == EINVAL && ::link(scratch.c_str(), kept.c_str()) == 0) {
      ::unlink(scratch.c_str());
      moved = 0;
    }
    if (moved == 0) return {.file = target, .keptAs = kept};
    if (errno != EEXIST) break;
  }
  ::unlink(scratch.c_str());
  return {.file = target, .keptAs = {}};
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
      // What was read so far is dropped, so a caller never takes part of a file for the whole.
      return std::nullopt;
    }
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return content;
}

}  // namespace vox
