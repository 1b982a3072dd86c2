#pragma once
// Runs another program on the terminal the session holds: the terminal is
// handed over in its own settings while the program runs and taken back
// afterwards. The program is started directly (no command interpreter).

#include <functional>

#include "platform/process/program_runner.h"

namespace vox {

class TerminalProgramRunner : public ProgramRunner {
 public:
  // handOver leaves curses mode and gives the terminal its own settings;
  // takeBack returns to curses mode and shows the whole screen again.
  TerminalProgramRunner(std::function<void()> handOver, std::function<void()> takeBack);

  ProgramRun RunOnTerminal(const std::vector<std::string>& args) override;

 private:
  std::function<void()> handOver_;
  std::function<void()> takeBack_;
};

}  // namespace vox
