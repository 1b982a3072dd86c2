/*
 * Runs a program on a pseudo-terminal, plays the terminal's side for it and reads its figures from
 * /proc. The constructor forks; the child becomes the program through RunChild, while the parent
 * keeps the master end. ReadUntilQuiet and ReadFor both wait in poll, then read, and pass each
 * chunk to AnswerQueries so that a program waiting for a terminal's reply can go on. Figures has
 * to be called before Stop or WaitForEndUs, since both reap the process and set pid_ to -1.
 */
#include "pty_launch.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <ctime>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace bench {

// Intervals are measured on this clock because setting the time of day does not move it.
int64_t NowUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t RealTimeUs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

namespace {

// Runs in the forked child and does not return. Exit code 126 means the folder could not be
// entered, 127 that the program could not be executed. PATH is set before the command's own
// variables, so a command may replace it.
[[noreturn]] void RunChild(const Command& command) {
  clearenv();
  setenv("PATH", "/usr/bin:/bin", 1);
  for (const auto& [name, value] : command.env) setenv(name.c_str(), value.c_str(), 1);
  if (!command.workDir.empty() && chdir(command.workDir.c_str()) != 0) _exit(126);
  std::vector<char*> args;
  for (const std::string& arg : command.argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

// The colon in the comparison keeps a name from matching a longer one that starts the same way.
// atol skips the blanks before the number and stops at a unit such as kB. A missing field or
// process gives 0.
long StatusField(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(name + ":", 0) == 0) return std::atol(line.c_str() + name.size() + 1);
  return 0;
}

// One library is usually mapped in several segments, each with its own line in maps; the set
// counts its path once.
int SharedLibrariesOf(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> libraries;
  for (std::string line; std::getline(maps, line);) {
    size_t path = line.find('/');
    if (path != std::string::npos && line.find(".so", path) != std::string::npos)
      libraries.insert(line.substr(path));
  }
  return static_cast<int>(libraries.size());
}

long long CpuTicksOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name stands in parentheses and may itself hold blanks or a parenthesis, so the
  // fields are counted from the last one. Adding 2 skips it and the blank after it.
  size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  // After the command name: state is field 3; utime and stime are 14 and 15.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) utime = std::atoll(field.c_str());
    if (number == 15) stime = std::atoll(field.c_str());
  }
  return utime + stime;
}

}  // namespace

PtyLaunch::PtyLaunch(const Command& command) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  spawnUs_ = NowUs();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) RunChild(command);
  // With a non-blocking master, a read that finds nothing returns EAGAIN instead of hanging past
  // the caller's time limit.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  identityAnswer_ = command.identityAnswer;
  positionAnswer_ = command.positionAnswer;
}

// The primary device attributes query ends the program's question.
void PtyLaunch::AnswerQueries(const char* chunk, size_t size) {
  const std::string_view text(chunk, size);
  if (!positionAnswer_.empty() && text.find("\x1b[6n") != std::string_view::npos)
    Send(positionAnswer_);
  // The secondary query has a > before its c and does not match here. The default answer carries
  // the replies to both, so it is sent on the primary one alone.
  if (!identityAnswer_.empty() && text.find("\x1b[c") != std::string_view::npos)
    Send(identityAnswer_);
}

// Stop comes first because it still reads from master_ while the program ends.
PtyLaunch::~PtyLaunch() {
  Stop();
  if (master_ >= 0) close(master_);
}

Burst PtyLaunch::ReadUntilQuiet(std::chrono::milliseconds quiet, std::chrono::nanoseconds most) {
  Burst burst;
  const int quietMs = static_cast<int>(quiet.count());
  int64_t end = NowUs() + std::chrono::duration_cast<std::chrono::microseconds>(most).count();
  char chunk[65536];
  while (NowUs() < end) {
    pollfd fd{master_, POLLIN, 0};
    int ready = poll(&fd, 1, quietMs);
    if (ready < 0 && errno == EINTR) continue;
    // 0 means quiet passed without a byte, the usual way out of this loop.
    if (ready <= 0) break;
    ssize_t got = read(master_, chunk, sizeof chunk);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (got <= 0) break;  // EIO: the program closed its terminal
    AnswerQueries(chunk, static_cast<size_t>(got));
    burst.lastByteUs = NowUs();
    burst.bytes += static_cast<size_t>(got);
    burst.text.append(chunk, static_cast<size_t>(got));
  }
  return burst;
}

std::vector<std::pair<int64_t, std::string>> PtyLaunch::ReadFor(int ms) {
  std::vector<std::pair<int64_t, std::string>> chunks;
  int64_t end = NowUs() + static_cast<int64_t>(ms) * 1000;
  char chunk[65536];
  for (int64_t now = NowUs(); now < end; now = NowUs()) {
    pollfd fd{master_, POLLIN, 0};
    // Rounded up to whole milliseconds: with 400 us left, (400 + 999) / 1000 waits 1 ms, where
    // rounding down would give 0 and spin until the end.
    int ready = poll(&fd, 1, static_cast<int>((end - now + 999) / 1000));
    if (ready < 0 && errno == EINTR) continue;
    // Silence does not end this read as it does in ReadUntilQuiet; the loop runs until its time is
    // up.
    if (ready <= 0) continue;
    ssize_t got = read(master_, chunk, sizeof chunk);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (got <= 0) break;
    AnswerQueries(chunk, static_cast<size_t>(got));
    // Stamped with the time of day, to compare with the clock a program draws, while the deadline
    // stays on the monotonic clock.
    chunks.emplace_back(RealTimeUs(), std::string(chunk, static_cast<size_t>(got)));
  }
  return chunks;
}

void PtyLaunch::Send(const std::string& bytes) {
  ssize_t ignored = write(master_, bytes.data(), bytes.size());
  (void)ignored;
}

void PtyLaunch::Resize(WindowSize window) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(window.rows);
  size.ws_col = static_cast<unsigned short>(window.cols);
  ioctl(master_, TIOCSWINSZ, &size);
}

ProcessFigures PtyLaunch::Figures() const {
  ProcessFigures figures;
  figures.hwmKiB = StatusField(pid_, "VmHWM");
  figures.wakeUps = StatusField(pid_, "voluntary_ctxt_switches");
  figures.cpuTicks = CpuTicksOf(pid_);
  figures.sharedLibraries = SharedLibrariesOf(pid_);
  return figures;
}

// Does nothing once the process is reaped, so calling it before the destructor does is fine. The
// program gets 100 rounds, each a short read and a 10 ms sleep, so at least a second, before
// SIGKILL.
void PtyLaunch::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    // Lets it write its farewell without blocking.
    ReadUntilQuiet(std::chrono::milliseconds(0), std::chrono::milliseconds(10));
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    usleep(10000);
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

// Nothing reads the terminal during this wait, so it suits a program that writes little or
// nothing. Clearing pid_ keeps the destructor from signalling a process number that may have been
// reused.
int64_t PtyLaunch::WaitForEndUs() {
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
  pid_ = -1;
  return NowUs();
}

int64_t LaunchCostUs(const std::string& truePath) {
  Command command{"launch", {truePath}, "", {}};
  PtyLaunch launch(command);
  return launch.WaitForEndUs() - launch.spawnUs();
}

}  // namespace bench
