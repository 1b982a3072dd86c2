#include "platform/terminal_signals.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace vox {

namespace {

constexpr std::array kStopSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};

// Everything a handler needs, set up before the handlers are installed.
struct SignalState {
  volatile sig_atomic_t stopSignal = 0;
  int ttyFd = -1;
  bool haveModes = false;
  termios modes{};
  std::array<char, 256> reset{};
  volatile sig_atomic_t resetLength = 0;
  struct sigaction previousStop[kStopSignals.size()]{};
  struct sigaction previousCrash[kCrashSignals.size()]{};
};

SignalState& State() {
  static SignalState state;
  return state;
}

void OnStop(int sig) { State().stopSignal = sig; }

void OnCrash(int sig) {
  SignalState& s = State();
  if (s.ttyFd >= 0) {
    ssize_t ignored = write(s.ttyFd, s.reset.data(), static_cast<size_t>(s.resetLength));
    (void)ignored;
    if (s.haveModes) tcsetattr(s.ttyFd, TCSANOW, &s.modes);
  }
  // The handler was reset to the default on entry, so this ends the process.
  raise(sig);
}

void Install(int sig, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, previous);
}

// The stop signals, and the terminal's size change: curses only notes a
// resize in its handler, so one that came after the last read of keys would
// otherwise be slept through until the next key.
sigset_t HeldSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kStopSignals) sigaddset(&set, sig);
  sigaddset(&set, SIGWINCH);
  return set;
}

}  // namespace

void InstallTerminalSignals(int ttyFd) {
  SignalState& s = State();
  s.stopSignal = 0;
  s.ttyFd = ttyFd;
  s.haveModes = tcgetattr(ttyFd, &s.modes) == 0;
  // No SA_RESTART: the sleeping poll must wake with EINTR.
  for (size_t i = 0; i < kStopSignals.size(); ++i)
    Install(kStopSignals[i], OnStop, 0, &s.previousStop[i]);
  for (size_t i = 0; i < kCrashSignals.size(); ++i)
    Install(kCrashSignals[i], OnCrash, SA_RESETHAND | SA_NODEFER, &s.previousCrash[i]);
}

void SetCrashResetText(std::string_view text) {
  SignalState& s = State();
  size_t length = std::min(text.size(), s.reset.size());
  s.resetLength = 0;  // a crash meanwhile writes nothing rather than half a text
  std::memcpy(s.reset.data(), text.data(), length);
  s.resetLength = static_cast<sig_atomic_t>(length);
}

void RemoveTerminalSignals() {
  SignalState& s = State();
  for (size_t i = 0; i < kStopSignals.size(); ++i)
    sigaction(kStopSignals[i], &s.previousStop[i], nullptr);
  for (size_t i = 0; i < kCrashSignals.size(); ++i)
    sigaction(kCrashSignals[i], &s.previousCrash[i], nullptr);
  s.ttyFd = -1;
  s.resetLength = 0;
}

bool TerminalSignalsInstalled() { return State().ttyFd >= 0; }

int PendingStopSignal() { return State().stopSignal; }

StopSignalHold::StopSignalHold() {
  sigset_t held = HeldSet();
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

StopSignalHold::~StopSignalHold() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace vox
