#pragma once
// Another program run on the terminal, as a test scripts it: every run's
// arguments are kept, the result is chosen by the test, and an optional
// action stands for what the program does meanwhile.

#include <functional>
#include <string>
#include <vector>

#include "platform/process/program_runner.h"

namespace vox::test {

class FakeProgramRunner : public ProgramRunner {
 public:
  ProgramRun RunOnTerminal(const std::vector<std::string>& args) override {
    runs.push_back(args);
    if (whileRunning) whileRunning(args);
    return result;
  }

  ProgramRun result = ProgramRun::Ended;
  std::function<void(const std::vector<std::string>&)> whileRunning;
  std::vector<std::vector<std::string>> runs;
};

}  // namespace vox::test
