#include "lines/serial/port_problem.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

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

// The blank-separated words of a line.
std::vector<std::string_view> Words(std::string_view line) {
  constexpr std::string_view kBlanks = " \t\r\v\f";
  std::vector<std::string_view> words;
  for (size_t start = line.find_first_not_of(kBlanks); start != std::string_view::npos;) {
    size_t end = std::min(line.find_first_of(kBlanks, start), line.size());
    words.push_back(line.substr(start, end - start));
    start = line.find_first_not_of(kBlanks, end);
  }
  return words;
}

// Words in rows of at most kRowText characters, each after a blank; a line
// end in the text starts a new row. (No string streams: they would bring
// the C++ locale machinery into the program for this alone.)
std::vector<std::string> Wrap(const std::string& text) {
  std::vector<std::string> rows;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    std::string row;
    for (std::string_view word : Words(rest.substr(0, end))) {
      if (!row.empty() && row.size() + 1 + word.size() > kRowText) {
        rows.push_back(" " + row);
        row.clear();
      }
      if (!row.empty()) row += ' ';
      row += word.substr(0, kRowText);
    }
    if (!row.empty()) rows.push_back(" " + row);
    rest.remove_prefix(std::min(end + 1, rest.size()));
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
