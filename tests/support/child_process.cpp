/*
 * Forks and execs a program, gathers what it prints through two pipes and reaps it. Both public
 * functions hand over to Run, which makes the pipes, forks, lets DrainPipes read to the end and
 * only then waits for the child. The parent closes its own write ends before reading, since one
 * left open would keep the end of file from ever arriving.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace vox::test {
namespace {

// Reads both pipes until both are closed, so neither fills up and blocks
// the child.
void DrainPipes(int outFd, int errFd, ChildResult& result) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, 10000) <= 0) {
      if (errno == EINTR) continue;
      break;  // a child that hangs: give up reading, the test fails on the output
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        // poll skips an entry with a negative descriptor, so the loop goes on waiting for the
        // other pipe alone.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

namespace {

// stdinFile and stdoutFile: nullptr for empty input and caught output.
ChildResult Run(const std::string& program, const std::vector<std::string>& args,
                const std::filesystem::path& workDir, const char* stdinFile,
                const char* stdoutFile) {
  int outPipe[2];
  int errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  // These pointers borrow the text of program and args, which outlive the call; execv needs the
  // closing null.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const std::string dir = workDir.string();

  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int devNull = stdinFile ? ::open(stdinFile, O_RDWR | O_NOCTTY) : ::open("/dev/null", O_RDONLY);
    // With a file here, no write end of outPipe survives the exec, so the parent reads end of file
    // at once and result.out stays empty.
    int outFd = stdoutFile ? ::open(stdoutFile, O_WRONLY | O_NOCTTY) : outPipe[1];
    if (devNull < 0 || outFd < 0 || ::dup2(devNull, STDIN_FILENO) < 0 ||
        ::dup2(outFd, STDOUT_FILENO) < 0 || ::dup2(errPipe[1], STDERR_FILENO) < 0 ||
        ::chdir(dir.c_str()) != 0) {
      ::_exit(126);
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  ChildResult result;
  DrainPipes(outPipe[0], errPipe[0], result);
  ::close(outPipe[0]);
  ::close(errPipe[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal keeps exitCode at -1; 126 can mean that its setup failed, 127 that
  // the exec did.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& workDir, const char* outputFile) {
  return Run(program, args, workDir, nullptr, outputFile);
}

ChildResult RunChildOnDevice(const std::string& program, const std::vector<std::string>& args,
                             const std::filesystem::path& workDir, const std::string& device) {
  return Run(program, args, workDir, device.c_str(), device.c_str());
}

}  // namespace vox::test
