#pragma once
// The mouse through curses' xterm mouse support. A terminal shows its own
// pointer, so showing, hiding and placing it are left to the terminal.

#include <functional>

#include "platform/terminal/pointer.h"

namespace vox {

class TerminalPointer : public Pointer {
 public:
  // onStarted runs with the result of Start().
  explicit TerminalPointer(std::function<void(bool)> onStarted);
  bool Start() override;
  void Show() override {}
  void Hide() override {}
  void Place(ScreenCell) override {}

  // Stops mouse reports before the terminal is handed back.
  void Stop();
  bool Started() const { return started_; }

 private:
  std::function<void(bool)> onStarted_;
  bool started_ = false;
};

}  // namespace vox
