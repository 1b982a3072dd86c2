#pragma once
// A UUCP-style lock on a serial device: the file LCK..<device name> in the
// lock directory holds the owner's process id, so that this program and
// other serial programs never use the modem at the same time.

#include <string>

#include "platform/failure.h"

namespace vox {

inline constexpr const char* kDefaultLockDir = "/var/lock";

// "LCK..ttyS0" for /dev/ttyS0; symbolic links such as /dev/modem are followed
// first, so every program names the same device the same way.
std::string LockNameFor(const std::string& devicePath);

// The device is locked by another live process: holder is its id.
struct PortInUse : RuntimeFailure {
  PortInUse(const std::string& what, long holderPid)
      : RuntimeFailure(what, FailureKind::InUse), holder(holderPid) {}
  long holder;
};

// Holds the lock from construction until destruction. A lock left behind by
// a dead process (or one whose content is unreadable) is taken over; one that
// already holds this process's id is accepted as ours.
class LockFile {
 public:
  // Throws PortInUse when the device is locked by another live process,
  // RuntimeFailure when the lock file cannot be written.
  explicit LockFile(const std::string& devicePath, const std::string& lockDir = kDefaultLockDir);
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  void Acquire();
  bool TryLink(const std::string& scratch);
  void Release();
  std::string path_;
};

}  // namespace vox
