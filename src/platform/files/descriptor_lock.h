#pragma once
// An advisory lock on a whole open file, held by the open file itself (not
// by the process), so two holders in one process exclude each other too and
// closing the last descriptor of it lets it go, a crash included. Other
// programs may still read and write the file: only those that ask for the
// lock are kept out.

namespace vox {

enum class DescriptorLock {
  Taken,
  HeldElsewhere,  // another open file holds it
  Unsupported,    // the file system keeps no such locks
};

// Asks without waiting.
DescriptorLock LockWholeFile(int fd);

}  // namespace vox
