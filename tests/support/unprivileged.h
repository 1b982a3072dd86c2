#pragma once
// Permissions do not bind the superuser, so a test of a file the user may
// not read runs its check in a forked child that has given up those rights.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace vox::test {

// Whether check holds for an ordinary user: run here when the test is not
// run as root, else in a child whose user and group are "nobody" (dir, the
// test's directory, is opened to it first).
inline bool HoldsUnprivileged(const std::filesystem::path& dir,
                              const std::function<bool()>& check) {
  if (::geteuid() != 0) return check();
  ::chmod(dir.c_str(), 0755);
  pid_t child = ::fork();
  if (child == 0) {
    bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
    ::_exit(dropped && check() ? 0 : 1);
  }
  int status = -1;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vox::test
