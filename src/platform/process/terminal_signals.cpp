#include "platform/process/terminal_signals.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace vox {

namespace {

constexpr std::array kStopSignals = {SIGINT, SIGTERM, SIGHUP};
// Every other signal whose default action ends the process (SIGKILL aside,
// which nothing catches), the real-time ones too (see EndingSignals): each
// would otherwise leave the terminal raw, in the alternate screen, with the
// cursor hidden and the mouse reporting.
constexpr std::array kCrashSignals = {SIGSEGV,   SIGABRT, SIGBUS,    SIGFPE,  SIGILL, SIGQUIT,
                                      SIGUSR1,   SIGUSR2, SIGALRM,   SIGXCPU, SIGSYS, SIGTRAP,
                                      SIGVTALRM, SIGPROF, SIGSTKFLT, SIGIO,   SIGPWR};
// Ignored instead: a write past the file-size limit (SIGXFSZ) or into a
// closed pipe (SIGPIPE) then fails with an error (EFBIG, EPIPE), and a save
// takes its failed-save path with the old file intact, rather than the
// program dying half-way.
constexpr std::array kIgnoredSignals = {SIGXFSZ, SIGPIPE};
constexpr int kSignalSlots = 65;  // signal numbers 1 to 64 on Linux

std::vector<int> EndingSignals() {
  std::vector<int> signals(kCrashSignals.begin(), kCrashSignals.end());
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < kSignalSlots; ++sig) signals.push_back(sig);
  return signals;
}

// Everything a handler needs, set up before the handlers are installed.
struct SignalState {
  volatile sig_atomic_t stopSignal = 0;
  volatile sig_atomic_t stopCount = 0;
  volatile sig_atomic_t continued = 0;
  int ttyFd = -1;
  bool haveModes = false;
  termios modes{};
  std::array<char, 256> reset{};
  volatile sig_atomic_t resetLength = 0;
  std::array<struct sigaction, kSignalSlots> previous{};  // by signal number
  // The guarded serial port (portFd -1: none).
  volatile sig_atomic_t portFd = -1;
  termios portModes{};
  std::array<char, 512> portLock{};
};

SignalState& State() {
  static SignalState state;
  return state;
}

void OnStop(int sig) {
  SignalState& s = State();
  s.stopSignal = sig;
  s.stopCount = s.stopCount + 1;
}

void OnContinue(int) { State().continued = 1; }

// As the port's own close does, with calls safe in a handler (the ioctl is
// a plain system call): the old settings, the input dropped, DTR and RTS
// down so that the modem hangs up, and the lock file gone.
void PutBackPort(SignalState& s) {
  const int fd = s.portFd;
  if (fd < 0) return;
  tcsetattr(fd, TCSANOW, &s.portModes);
  tcflush(fd, TCIFLUSH);
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIC, &lines);
  if (s.portLock[0] != '\0') unlink(s.portLock.data());
}

void OnCrash(int sig) {
  SignalState& s = State();
  PutBackPort(s);
  if (s.ttyFd >= 0) {
    ssize_t ignored = write(s.ttyFd, s.reset.data(), static_cast<size_t>(s.resetLength));
    (void)ignored;
    if (s.haveModes) tcsetattr(s.ttyFd, TCSANOW, &s.modes);
  }
  // The handler was reset to the default on entry, so this ends the process.
  raise(sig);
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, &State().previous[static_cast<size_t>(sig)]);
}

// The stop signals, and the terminal's size change: curses only notes a
// resize in its handler, so one that came after the last read of keys would
// otherwise be slept through until the next key.
sigset_t HeldSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kStopSignals) sigaddset(&set, sig);
  sigaddset(&set, SIGWINCH);
  sigaddset(&set, SIGCONT);  // so the sleep after the last look wakes for it
  return set;
}

}  // namespace

void InstallTerminalSignals(int ttyFd) {
  SignalState& s = State();
  s.stopSignal = 0;
  s.stopCount = 0;
  s.ttyFd = ttyFd;
  s.haveModes = tcgetattr(ttyFd, &s.modes) == 0;
  // No SA_RESTART: the sleeping poll must wake with EINTR.
  for (int sig : kStopSignals) Install(sig, OnStop, 0);
  s.continued = 0;
  Install(SIGCONT, OnContinue, 0);
  for (int sig : EndingSignals()) Install(sig, OnCrash, SA_RESETHAND | SA_NODEFER);
  for (int sig : kIgnoredSignals) Install(sig, SIG_IGN, 0);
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
  auto restore = [&s](int sig) { sigaction(sig, &s.previous[static_cast<size_t>(sig)], nullptr); };
  for (int sig : kStopSignals) restore(sig);
  restore(SIGCONT);
  for (int sig : EndingSignals()) restore(sig);
  // The ignored ones stay ignored: what the program writes after the
  // terminal is given back (a problem's words on standard error) may fail
  // the same way and must not kill it either.
  s.ttyFd = -1;
  s.resetLength = 0;
}

bool TerminalSignalsInstalled() { return State().ttyFd >= 0; }

void AddSignalsToDefaultForAChild(sigset_t& set) {
  for (int sig : kIgnoredSignals) sigaddset(&set, sig);
}

void GuardPortForSignals(int fd, const termios& saved, const char* lockPath) {
  SignalState& s = State();
  s.portFd = -1;  // a signal meanwhile sees no half-set guard
  s.portModes = saved;
  const size_t length = std::min(std::strlen(lockPath), s.portLock.size() - 1);
  std::memcpy(s.portLock.data(), lockPath, length);
  s.portLock[length] = '\0';
  s.portFd = fd;
}

void UnguardPortForSignals() { State().portFd = -1; }

int PendingStopSignal() { return State().stopSignal; }

int StopSignalCount() { return State().stopCount; }

bool TakeContinued() {
  SignalState& s = State();
  if (!s.continued) return false;
  s.continued = 0;
  return true;
}

StopSignalHold::StopSignalHold() {
  sigset_t held = HeldSet();
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

StopSignalHold::~StopSignalHold() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace vox
