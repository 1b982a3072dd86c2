#pragma once
// The modem simulator program, started for one test: it plays the modem on a
// pseudo-terminal whose path it tells, and ends with the test (its standard
// input is a pipe from this process).

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vox::test {

class SimulatorProcess {
 public:
  // args: the simulator's options after the log's.
  SimulatorProcess(const std::string& logPath, std::vector<std::string> args) {
    int out[2], in[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    args.insert(args.begin(), {VOXTREL_MODEM_SIM, "--watch-stdin", "--log", logPath});
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      std::vector<char*> argv;
      argv.reserve(args.size() + 1);
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(in[0]);
    stdin_ = in[1];
    path_ = ReadLine(out[0]);
    ::close(out[0]);
  }
  ~SimulatorProcess() {
    ::close(stdin_);
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;

  const std::string& DevicePath() const { return path_; }
  // With --tcp: the port it listens on (what it told instead of a path).
  int TcpPort() const { return std::stoi(path_); }
  // Clock ticks of CPU the simulator has used (user + system).
  long CpuTicks() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stol(field);
      if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
  }

 private:
  static std::string ReadLine(int fd) {
    std::string line;
    char c;
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 5000) == 1 && ::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::string path_;
};

// The command lines in a simulator's log (every chunk it received, one per
// line as "seconds.millis bytes" with CR as \r, LF as \n, other control
// bytes as \xHH and a backslash doubled), in order, split at CR.
inline std::vector<std::string> SimulatorCommandLines(const std::string& logPath) {
  std::ifstream log(logPath);
  std::vector<std::string> lines;
  std::string partial;
  for (std::string entry; std::getline(log, entry);) {
    const std::string text = entry.substr(entry.find(' ') + 1);
    for (size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (c == '\\' && i + 1 < text.size()) {
        const char kind = text[++i];
        if (kind == 'r') c = '\r';
        else if (kind == 'n') c = '\n';
        else if (kind == 'x' && i + 2 < text.size()) {
          c = static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
          i += 2;
        } else c = kind;
      }
      if (c != '\r') {
        partial += c;
        continue;
      }
      lines.push_back(partial);
      partial.clear();
    }
  }
  return lines;
}

}  // namespace vox::test
