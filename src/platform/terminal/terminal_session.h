#pragma once
// The terminal for the length of a run: curses set up on standard input and
// output, the TextScreen shown on it, keys and mouse read from it, waits
// sleeping on it, and the terminal handed back as it was on every way out
// (normal end, stop signals, crashes). A stop signal makes the waiter throw
// StopRequested; whoever catches it closes the session (or lets it go).

#include <memory>

#include "platform/devices.h"

namespace vox {

class TerminalSession {
 public:
  // Throws std::runtime_error when standard input and output are not a
  // usable terminal (or a session is already open). askToGrow: a window
  // smaller than the screen is asked to grow to it (xterm and the VTE
  // terminals do where they are allowed); the too-small notice stays until
  // it has.
  static std::unique_ptr<TerminalSession> Open(bool askToGrow = false);

  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession();

  // screen, keyboard, clock, waiter, speaker and pointer bound to the terminal.
  Devices& devices();
  // Sends the changed cells of devices().screen now. Waiting does this too.
  void Present();
  // Gives the terminal back as it was. Safe to call more than once.
  void Close();

 private:
  struct Parts;
  explicit TerminalSession(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace vox
