#pragma once
// A lock file that says who holds it: a small file beside what it guards,
// locked with an advisory lock on the open file (descriptor_lock.h) and
// holding the holder's process number. The lock, not the file, is what
// counts: it goes with the holder, a crash or a SIGKILL included, so a
// file left behind never keeps anyone out. The guarded file itself is never
// locked, so every other program can still read it.

#include <filesystem>

namespace vox {

class LockHolderFile {
 public:
  enum class State {
    Held,         // this program holds it
    HeldByOther,  // another holds it: holderPid()
    NotPossible,  // no lock file can be made here (a read-only folder):
                  // nothing is held, and nobody is kept out
    Blocked,      // something else stands under the lock file's name (a
                  // directory, a link, another user's file): nothing is
                  // held, and the guarded file is to be left alone
  };

  // Takes the lock at path without waiting.
  static LockHolderFile Take(const std::filesystem::path& path);

  LockHolderFile(LockHolderFile&& other) noexcept;
  LockHolderFile& operator=(LockHolderFile&& other) noexcept;
  LockHolderFile(const LockHolderFile&) = delete;
  ~LockHolderFile();  // a held lock is let go and its file removed

  State state() const { return state_; }
  // The process number written by the other holder; 0 when unknown.
  long holderPid() const { return holderPid_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  LockHolderFile(std::filesystem::path path, State state, int fd, long pid)
      : path_(std::move(path)), state_(state), fd_(fd), holderPid_(pid) {}
  void Release();

  std::filesystem::path path_;
  State state_ = State::NotPossible;
  int fd_ = -1;
  long holderPid_ = 0;
};

}  // namespace vox
