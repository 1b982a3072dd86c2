#pragma once
// Leaving the terminal usable whatever ends the program. A stop request
// (SIGINT, SIGTERM, SIGHUP) only sets a flag that the waiter acts on, since
// curses may not be called from a signal handler. A crash (SIGSEGV, SIGABRT
// and the like) and every other signal whose default action ends the
// process (SIGUSR1, SIGALRM, SIGXCPU, the real-time signals, ...) writes the
// terminal's reset sequences, puts back the terminal modes saved at start
// and then dies of the same signal. SIGXFSZ and SIGPIPE are ignored, so that
// a write past the file-size limit or into a closed pipe fails with an error
// the writer handles (a save then fails and leaves the old file).
//
// Signal handlers can only reach process-wide state, so this state is
// process-wide: one terminal session at a time.

#include <termios.h>
#include <csignal>

#include <string_view>

namespace vox {

// Saves the modes of ttyFd and installs the handlers.
void InstallTerminalSignals(int ttyFd);
// The bytes a crash writes to the terminal (at most 256 bytes are kept).
void SetCrashResetText(std::string_view text);
// Puts back the handlers that were there before; SIGXFSZ and SIGPIPE stay
// ignored for the rest of the run.
void RemoveTerminalSignals();
// True between Install and Remove.
bool TerminalSignalsInstalled();

// Adds the signals this process ignores to set. Ignored signals stay
// ignored across exec: a program started from here gets these back at their
// defaults (posix_spawnattr_setsigdefault), as it would from a shell.
void AddSignalsToDefaultForAChild(sigset_t& set);

// A serial port open now, which a signal that ends the program at once (a
// crash, SIGQUIT, SIGUSR1, SIGALRM, ...) puts back to its saved settings and
// whose lock file it removes before the program dies, as the orderly way
// out does for the stop signals. One port at a time; Unguard before the
// port is closed.
void GuardPortForSignals(int fd, const termios& saved, const char* lockPath);
void UnguardPortForSignals();

// Whether the program was continued (SIGCONT, after a stop and "fg") since
// the last call: the terminal's screen then has to be drawn whole again.
bool TakeContinued();

// The stop signal received so far, or 0.
int PendingStopSignal();
// How many stop signals have come since the handlers were installed.
int StopSignalCount();

// Blocks the stop signals and SIGWINCH for the lifetime of the object, so
// that a check of PendingStopSignal() or of the keys followed by a sleep
// cannot miss one. Sleep with ppoll and SleepMask(): the signals get through
// only while it sleeps.
class StopSignalHold {
 public:
  StopSignalHold();
  ~StopSignalHold();
  StopSignalHold(const StopSignalHold&) = delete;
  StopSignalHold& operator=(const StopSignalHold&) = delete;
  const sigset_t* SleepMask() const { return &previous_; }

 private:
  sigset_t previous_;
};

}  // namespace vox
