#include "platform/process/descriptor_wait.h"

#include <poll.h>

#include <cerrno>

namespace vox {

bool WaitForData(int fd, std::chrono::milliseconds timeout) {
  pollfd watched{fd, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&watched, 1, static_cast<int>(timeout.count()));
    if (ready < 0 && errno == EINTR) return false;  // a signal: the caller looks again
    return ready > 0;
  }
}

}  // namespace vox
