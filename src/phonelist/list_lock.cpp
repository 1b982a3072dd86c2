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
  const long pid = lock.holderPid();
  return pid > 0 ? "in use by Voxtrel (PID " + std::to_string(pid) + ")" : "in use by Voxtrel";
}

}  // namespace vox
