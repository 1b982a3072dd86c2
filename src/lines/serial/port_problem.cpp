#include "lines/serial/port_problem.h"

#include <cerrno>
#include <sstream>

namespace vox {

namespace {

constexpr size_t kRowText = 79;  // after the leading blank
constexpr const char* kFixAndEnter = "Fix and press ENTER to restart program.";

std::string SetBy(const PortProblem& problem) {
  return problem.setBy.empty() ? "" : " (set by " + problem.setBy + ")";
}

std::string WhatWentWrong(const PortProblem& problem) {
  const std::string& device = problem.device;
  if (problem.holder > 0) {
    const std::string pid = "PID " + std::to_string(problem.holder);
    return device.empty() ? "The port is in use by " + pid + "."
                          : device + " is in use by " + pid + SetBy(problem) + ".";
  }
  if (device.empty()) return "Modem doesn't respond to any commands.";
  switch (problem.kind) {
    case FailureKind::Refused: {
      const std::string group = problem.group.empty() ? "dialout" : problem.group;
      // The command on a row of its own, where it fits, so it reads whole.
      return "Permission denied on " + device + ": add yourself to the group " + group +
             "\n(sudo adduser $USER " + group + ") and log in again.";
    }
    case FailureKind::Missing:
      if (problem.errorNumber == ENOTTY)
        return device + " is not a serial port" + SetBy(problem) + ".";
      return "No such device " + device + SetBy(problem) + ".";
    case FailureKind::InUse: return device + " is in use by another program" + SetBy(problem) + ".";
    case FailureKind::NotReady: return "Modem doesn't respond to any commands.";
    default: return "Cannot open " + device + SetBy(problem) + ": " + problem.reason + ".";
  }
}

// Words in rows of at most kRowText characters, each after a blank; a line
// end in the text starts a new row.
std::vector<std::string> Wrap(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string row;
    for (std::string word; words >> word;) {
      if (!row.empty() && row.size() + 1 + word.size() > kRowText) {
        rows.push_back(" " + row);
        row.clear();
      }
      row += (row.empty() ? "" : " ") + word.substr(0, kRowText);
    }
    if (!row.empty()) rows.push_back(" " + row);
  }
  return rows;
}

}  // namespace

// On one row where it fits; else the reason on rows of its own, and the
// request on the last.
std::vector<std::string> PortProblemLines(const PortProblem& problem) {
  const std::string reason = WhatWentWrong(problem);
  const std::string whole = reason + " " + kFixAndEnter;
  if (whole.size() <= kRowText && whole.find('\n') == std::string::npos) return {" " + whole};
  std::vector<std::string> rows = Wrap(reason);
  rows.push_back(std::string(" ") + kFixAndEnter);
  return rows;
}

std::vector<std::string> SilentModemLines() { return PortProblemLines(PortProblem{}); }

}  // namespace vox
