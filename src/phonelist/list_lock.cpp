/*
 * Names a list's lock file, takes the lock through LockHolderFile and words the message for a lock
 * that could not be had.
 */
#include "phonelist/list_lock.h"

#include "core/text.h"

namespace vox {

std::filesystem::path ListLockPath(const std::string& baseName, const std::filesystem::path& dir) {
  return dir / ("." + AsciiLower(baseName) + ".lst.lock");
}

LockHolderFile LockList(const std::string& baseName, const std::filesystem::path& dir) {
  return LockHolderFile::Take(ListLockPath(baseName, dir));
}

std::string InUseByText(const LockHolderFile& lock) {
  if (lock.state() == LockHolderFile::State::Blocked)
    return "guarded by " + lock.path().filename().string() + ", which is no lock file of yours";
  // A holderPid of zero or less gives the text without a number.
  const long pid = lock.holderPid();
  return pid > 0 ? "in use by Voxtrel (PID " + std::to_string(pid) + ")" : "in use by Voxtrel";
}

}  // namespace vox
