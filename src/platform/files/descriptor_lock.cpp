/*
 * Makes one non-blocking request for a write lock and maps the kernel's answer to a result, asking
 * again after a signal.
 */
#include "platform/files/descriptor_lock.h"

#include <fcntl.h>

#include <cerrno>

namespace vox {

DescriptorLock LockWholeFile(int fd) {
  struct flock lock {};
  // Zeroed above because F_OFD_SETLK demands l_pid 0.
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;  // l_start 0, l_len 0: the whole file, however long
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return DescriptorLock::Taken;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return DescriptorLock::HeldElsewhere;
    return DescriptorLock::Unsupported;
  }
}

}  // namespace vox
