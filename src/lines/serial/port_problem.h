#pragma once
// Why the modem's port could not be opened, in the user's terms: the device
// and the system's reason, with what to do about it. Only a port that opened
// and then stayed silent is the modem's fault; every other failure names
// the device (and the variable that chose it) and what went wrong.

#include <string>
#include <vector>

#include "core/failure.h"

namespace vox {

struct PortProblem {
  std::string device;  // "" when not known
  std::string setBy;   // the variable that named the device; "" for the default
  FailureKind kind = FailureKind::Other;
  int errorNumber = 0;
  std::string reason;  // the system's text for errorNumber, or the failure's
  std::string group;   // the device's group, for a port the user may not open
  long holder = 0;     // the process holding the port's lock, 0 if none
};

// The failure an open of the port ends with, carrying its problem.
struct PortOpenFailure : RuntimeFailure {
  PortOpenFailure(const RuntimeFailure& failure, PortProblem problem)
      : RuntimeFailure(failure), problem(std::move(problem)) {}
  PortProblem problem;
};

// The rows of the error line (each at most 80 columns, starting with a
// blank), ending with the request to fix it and press Enter.
std::vector<std::string> PortProblemLines(const PortProblem& problem);

// The rows for a modem that does not respond.
std::vector<std::string> SilentModemLines();

}  // namespace vox
