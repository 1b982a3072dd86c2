#pragma once
// A stop signal (SIGINT, SIGTERM, SIGHUP), or the terminal going away, as the
// one wait tells it: thrown from the wait, so that everything on the way out
// is destroyed as usual (an open serial port gets its old settings back,
// drops DTR and releases its lock), and caught only where the program is run.
// It is not a std::exception, so that no handler of failures takes it for one.

namespace vox {

struct StopRequested {
  int signal = 0;  // a hung-up terminal counts as SIGHUP
};

// The exit status of a run that a stop signal ended: 128 + the signal's
// number, what a shell shows for a program the signal killed, while the
// program itself still ends normally and cleans up.
constexpr int ExitStatusForStop(int signal) { return 128 + signal; }

}  // namespace vox
