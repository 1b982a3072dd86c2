#pragma once
// Runs an action in a forked child whose file size limit is small, as on a
// full disk: a write past the limit fails with EFBIG (SIGXFSZ is ignored).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace vox::test {

enum class ChildResult { Threw, Returned, OtherFailure };

// Whether the action threw Failure in the child. The parent's own files and
// state are untouched apart from what the action writes to disk.
template <typename Failure>
ChildResult RunWithFileSizeLimit(rlim_t limitBytes, const std::function<void()>& action) {
  pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{limitBytes, limitBytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    int code = 1;
    try {
      action();
    } catch (const Failure&) {
      code = 0;
    } catch (...) {
      code = 2;
    }
    ::_exit(code);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return ChildResult::OtherFailure;
  }
  switch (WEXITSTATUS(status)) {
    case 0: return ChildResult::Threw;
    case 1: return ChildResult::Returned;
    default: return ChildResult::OtherFailure;
  }
}

}  // namespace vox::test
