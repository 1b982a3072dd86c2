#pragma once
// The lock a program holds on a list while it has the list loaded, so that a
// second program on the same list (another Voxtrel, the import) cannot save
// over changes it never saw. Only programs that ask for the lock are kept
// out: anything may still read the list.

#include <filesystem>
#include <string>

#include "platform/files/lock_holder_file.h"

namespace vox {

// The lock file beside the list: "." + the base name in small letters +
// ".lst.lock", so the names that reach one file without regard to case
// share one lock.
std::filesystem::path ListLockPath(const std::string& baseName, const std::filesystem::path& dir);

// Takes the list's lock without waiting.
LockHolderFile LockList(const std::string& baseName, const std::filesystem::path& dir);

// "in use by Voxtrel (PID N)" (without the PID when it is not known), for
// the messages of programs that find the lock held; for a lock that cannot
// be had (something else under its name) what stands in the way.
std::string InUseByText(const LockHolderFile& lock);

}  // namespace vox
