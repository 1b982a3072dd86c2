#pragma once
// Another program run on the program's own terminal (the log viewer): no
// command interpreter, the terminal handed over to it and taken back when it
// ends.

#include <string>
#include <vector>

namespace vox {

enum class ProgramRun {
  Ended,       // it ran and has ended (its own exit status is its business)
  NotFound,    // no program of that name
  NotStarted,  // found, but the system would not start it
};

class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  // args[0] names the program: a name with a "/" is a path; any other name is
  // looked up in the directories of PATH, by its exact spelling first and
  // then without regard to case. The rest are its arguments, passed as they
  // are. Returns when the program has ended, the screen shown again.
  virtual ProgramRun RunOnTerminal(const std::vector<std::string>& args) = 0;
};

}  // namespace vox
