#include "modem_simulator.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace bench {

Simulator::Simulator(const std::string& path, const std::vector<std::string>& options) {
  int out[2], in[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) return;
  // It ends when its standard input (a pipe from here) does.
  std::vector<std::string> words = {path, "--watch-stdin"};
  words.insert(words.end(), options.begin(), options.end());
  // Made before the fork: the child only duplicates descriptors and execs.
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  close(in[0]);
  stdin_ = in[1];
  // Its first line is the device's path.
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') device_ += c;
  close(out[0]);
}

Simulator::~Simulator() {
  if (stdin_ >= 0) close(stdin_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace bench
