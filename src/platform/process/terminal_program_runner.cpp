#include "platform/process/terminal_program_runner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include "platform/process/program_search.h"
#include "platform/process/terminal_signals.h"

extern char** environ;

namespace vox {

namespace {

// While the other program runs, the keys that interrupt or quit (Ctrl-C,
// Ctrl-\) are its own: the terminal sends their signals to both processes,
// and this one ignores them. A suspend (Ctrl-Z) stops both, as a shell's job
// control expects, instead of running curses' own handler, which would
// repaint this program's screen over the other one when continued.
class SignalsForAChild {
 public:
  SignalsForAChild() {
    Set(0, SIGINT, SIG_IGN);
    Set(1, SIGQUIT, SIG_IGN);
    Set(2, SIGTSTP, SIG_DFL);
  }
  ~SignalsForAChild() {
    for (size_t i = 0; i < kCount; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  }
  SignalsForAChild(const SignalsForAChild&) = delete;
  SignalsForAChild& operator=(const SignalsForAChild&) = delete;

 private:
  static constexpr size_t kCount = 3;
  static constexpr std::array<int, kCount> kSignals = {SIGINT, SIGQUIT, SIGTSTP};
  void Set(size_t i, int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, &previous_[i]);
  }
  std::array<struct sigaction, kCount> previous_{};
};

// The child starts with the default action for every signal this process
// ignores or handles specially, and with none blocked.
class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawnattr_init(&attr_);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGTERM, SIGHUP})
      sigaddset(&defaults, sig);
    AddSignalsToDefaultForAChild(defaults);  // SIGPIPE and SIGXFSZ
    posix_spawnattr_setsigdefault(&attr_, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnSettings() { posix_spawnattr_destroy(&attr_); }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

// The child's argv: its file's own name first (a program may look at it),
// then the arguments as given.
std::vector<char*> ArgumentVector(std::string& first, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(first.data());
  for (size_t i = 1; i < args.size(); ++i) argv.push_back(const_cast<char*>(args[i].c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Waits for the child to end. A stop request for this program (SIGTERM,
// SIGHUP) is passed on to it once, so the program is not held up by it; the
// request itself stays pending and is acted on afterwards.
void WaitForChild(pid_t child) {
  bool passedOn = false;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return;
    if (!passedOn && PendingStopSignal() != 0) {
      ::kill(child, SIGTERM);
      passedOn = true;
    }
  }
}

}  // namespace

TerminalProgramRunner::TerminalProgramRunner(std::function<void()> handOver,
                                             std::function<void()> takeBack)
    : handOver_(std::move(handOver)), takeBack_(std::move(takeBack)) {}

ProgramRun TerminalProgramRunner::RunOnTerminal(const std::vector<std::string>& args) {
  if (args.empty()) return ProgramRun::NotFound;
  std::optional<std::filesystem::path> file = FindProgram(args[0], SearchFolders(SearchPath()));
  if (!file) return ProgramRun::NotFound;
  std::string name = file->filename().string();
  std::vector<char*> argv = ArgumentVector(name, args);
  SpawnSettings settings;

  SignalsForAChild signals;
  handOver_();
  pid_t child = -1;
  // A path, not a search: posix_spawn never hands a file it cannot execute
  // to a command interpreter.
  int error = ::posix_spawn(&child, file->c_str(), nullptr, settings.get(), argv.data(), environ);
  if (error == 0) WaitForChild(child);
  takeBack_();
  return error == 0 ? ProgramRun::Ended : ProgramRun::NotStarted;
}

}  // namespace vox
