#pragma once
// A short wait on one descriptor alone, for the few questions a line asks
// while it opens (a bus reply, a control socket's first answer) before it
// joins the program's one waiter.

#include <chrono>

namespace vox {

// Sleeps until fd has data to read or timeout has passed; true when it has
// data (or is closed, which a read then tells).
bool WaitForData(int fd, std::chrono::milliseconds timeout);

}  // namespace vox
