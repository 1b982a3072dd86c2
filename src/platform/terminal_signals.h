#pragma once
// Leaving the terminal usable whatever ends the program. A stop request
// (SIGINT, SIGTERM, SIGHUP) only sets a flag that the waiter acts on, since
// curses may not be called from a signal handler. A crash (SIGSEGV, SIGABRT
// and the like) writes the terminal's reset sequences, puts back the
// terminal modes saved at start and then dies of the same signal.
//
// Signal handlers can only reach process-wide state, so this state is
// process-wide: one terminal session at a time.

#include <signal.h>

#include <string_view>

namespace vox {

// Saves the modes of ttyFd and installs the handlers.
void InstallTerminalSignals(int ttyFd);
// The bytes a crash writes to the terminal (at most 256 bytes are kept).
void SetCrashResetText(std::string_view text);
// Puts back the handlers that were there before.
void RemoveTerminalSignals();
// True between Install and Remove.
bool TerminalSignalsInstalled();

// The stop signal received so far, or 0.
int PendingStopSignal();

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
