#include "call_scenarios.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <ctime>

#include <filesystem>
#include <fstream>
#include <vector>

#include "phonelist/phone_list.h"
#include "pty_launch.h"
#include "support/settings_file_bytes.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// Short, so that no cursor move of a partial update falls inside them.
constexpr const char* kWaitingText = "Lift phone";
constexpr const char* kTimerText = "Call timer";
constexpr int kScreenWaitMs = 20000;

// The simulator on a pseudo-terminal of its own: silent after any dial of a
// number ending in 0. It ends when its standard input (a pipe from here) does.
class Simulator {
 public:
  explicit Simulator(const std::string& path) {
    int out[2], in[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      execl(path.c_str(), path.c_str(), "--watch-stdin", "--nothing-digit", "0",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    close(in[0]);
    stdin_ = in[1];
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') device_ += c;
    close(out[0]);
  }
  ~Simulator() {
    if (stdin_ >= 0) close(stdin_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;
  const std::string& device() const { return device_; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::string device_;
};

// Reads until the terminal output so far holds text, or the time is up.
bool ReadUntilShown(PtyLaunch& launch, std::string& seen, const std::string& text) {
  int64_t end = NowUs() + static_cast<int64_t>(kScreenWaitMs) * 1000;
  while (NowUs() < end) {
    for (auto& [at, chunk] : launch.ReadFor(100)) seen += chunk;
    if (seen.find(text) != std::string::npos) return true;
  }
  return false;
}

// A stretch of waiting: counters before and after, and each chunk's arrival
// against the real second it follows.
CallFigures Watch(PtyLaunch& launch, int seconds) {
  launch.ReadUntilQuiet(std::chrono::milliseconds(50), std::chrono::seconds(2));
  ProcessFigures before = launch.Figures();
  CallFigures figures;
  // Each second's redraw is one write: one chunk, read as it arrives.
  const int64_t startUs = RealTimeUs();
  for (auto& [realUs, chunk] : launch.ReadFor(seconds * 1000)) {
    ++figures.secondsDrawn;
    figures.worstLateMs = std::max(figures.worstLateMs, (realUs % 1000000) / 1000.0);
  }
  figures.secondsPassed = static_cast<int>(RealTimeUs() / 1000000 - startUs / 1000000);
  ProcessFigures after = launch.Figures();
  figures.wakeUps = after.wakeUps - before.wakeUps;
  figures.cpuMs = static_cast<double>(after.cpuTicks - before.cpuTicks) * 1000.0 /
                  static_cast<double>(sysconf(_SC_CLK_TCK));
  return figures;
}

}  // namespace

CallScenarios MeasureCalls(const BenchPrograms& programs, int seconds) {
  const std::string& modemSim = programs.modemSim;
  CallScenarios scenarios;
  if (access(modemSim.c_str(), X_OK) != 0) return scenarios;
  Simulator sim(modemSim);
  if (sim.device().empty()) return scenarios;
  fs::path dir = fs::path(programs.work) / "call";
  fs::create_directories(dir);
  std::ofstream(dir / "vxtr.cnf", std::ios::binary) << vox::test::SettingsFileBytes();
  vox::PhoneEntry entry;
  entry.name = "Silent Line";
  entry.note = "The modem says nothing after the dial";
  entry.number = "555-0100";
  std::ofstream(dir / "vxtr.lst", std::ios::binary) << vox::EntryRecord(entry);

  // "/H": no hang-up command before the dial, so the screen comes sooner.
  Command command{"Voxtrel",
                  {programs.voxtrel, "/H"},
                  dir.string(),
                  {{"TERM", "xterm-256color"},
                   {"LANG", "C.UTF-8"},
                   {"HOME", dir.string()},
                   {"VOXTREL_COM1", sim.device()}}};
  PtyLaunch launch(command);
  launch.ReadUntilQuiet(std::chrono::milliseconds(300));
  launch.Send("\r");
  std::string seen;
  if (!ReadUntilShown(launch, seen, kWaitingText)) return scenarios;
  scenarios.progress = Watch(launch, seconds);
  // Enter takes the call: the port is closed and the timer runs.
  launch.Send("\r");
  seen.clear();
  if (ReadUntilShown(launch, seen, kTimerText)) scenarios.timer = Watch(launch, seconds);
  launch.Stop();
  return scenarios;
}

}  // namespace bench
