#pragma once
// One program started on a pseudo-terminal of its own (80 x 25), every byte
// it writes read back with the time it arrived, and the figures the kernel
// keeps about it (peak memory, CPU time, wake-ups).

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Monotonic time in microseconds.
int64_t NowUs();
// The time of day (CLOCK_REALTIME) in microseconds: what the program's clock shows.
int64_t RealTimeUs();

struct Command {
  std::string label;
  std::vector<std::string> argv;  // argv[0] is the path run
  std::string workDir;
  std::map<std::string, std::string> env;  // added to a clean environment
  // What the terminal answers when the program asks what it is (the device
  // attributes queries): by default an emulator that names no terminal a
  // program would know, as libvterm does; "" answers nothing.
  std::string identityAnswer = "\x1b[>0;100;0c\x1b[?1;2c";
  // Where the cursor is when the program asks (the position report), after
  // it wrote a glyph and a repeat of it from a row's start: as libvterm and
  // xterm answer, which repeat it; "" answers nothing.
  std::string positionAnswer = "\x1b[2;3R";
};

// What a read of the terminal gave: how many bytes and when the last came.
struct Burst {
  size_t bytes = 0;
  int64_t lastByteUs = 0;  // 0 when nothing came
  std::string text;
};

// The kernel's counters of a running process.
struct ProcessFigures {
  long hwmKiB = 0;
  long long cpuTicks = 0;
  long long wakeUps = 0;    // voluntary context switches: sleeps it woke from
  int sharedLibraries = 0;  // distinct .so files mapped
};

class PtyLaunch {
 public:
  // Forks and execs command on a new 80 x 25 pseudo-terminal; spawnUs() is
  // the time just before the fork.
  explicit PtyLaunch(const Command& command);
  ~PtyLaunch();
  PtyLaunch(const PtyLaunch&) = delete;
  PtyLaunch& operator=(const PtyLaunch&) = delete;

  // Reads until the program has been silent for quietMs (or maxMs passed).
  // Reads until quiet passes without a byte, or most has passed in all.
  Burst ReadUntilQuiet(std::chrono::milliseconds quiet,
                       std::chrono::nanoseconds most = std::chrono::seconds(10));
  // Reads whatever comes within ms, with each chunk's arrival (RealTimeUs).
  std::vector<std::pair<int64_t, std::string>> ReadFor(int ms);
  void Send(const std::string& bytes);
  // The terminal's window changes size (the program gets SIGWINCH).
  // The window size the program is told of.
  struct WindowSize {
    int rows;
    int cols;
  };
  void Resize(WindowSize window);
  // Answers the program's question of what the terminal is, in what it wrote.
  void AnswerQueries(const char* chunk, size_t size);
  ProcessFigures Figures() const;
  // Ends the program (SIGTERM, then SIGKILL) and reaps it.
  void Stop();
  // Waits for the program to end by itself; the time of its end.
  int64_t WaitForEndUs();

  int64_t spawnUs() const { return spawnUs_; }
  pid_t pid() const { return pid_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  int64_t spawnUs_ = 0;
  std::string identityAnswer_;
  std::string positionAnswer_;
};

// The time from just before the fork to the end of a program that does
// nothing: what the harness itself costs for each launch.
int64_t LaunchCostUs(const std::string& truePath);

}  // namespace bench
