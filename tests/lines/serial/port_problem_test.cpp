/*
 * Pins the exact wording a user reads when the serial port cannot be used. A table pairs each
 * PortProblem with the rows PortProblemLines must return for it, so a changed word, space or row
 * break fails the case named in the trace. The problems are built by hand with chosen errno values
 * and holders, so no port or device is opened.
 */
#include "lines/serial/port_problem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace vox {
namespace {

// The defaults let a case give only what its wording depends on. The arguments go by position, so
// a case with a holder passes an empty reason and group before it; a holder of 0 means none is
// known.
PortProblem Problem(std::string device, std::string setBy, FailureKind kind, int errorNumber = 0,
                    std::string reason = "", std::string group = "", long holder = 0) {
  PortProblem problem;
  problem.device = std::move(device);
  problem.setBy = std::move(setBy);
  problem.kind = kind;
  problem.errorNumber = errorNumber;
  problem.reason = std::move(reason);
  problem.group = std::move(group);
  problem.holder = holder;
  return problem;
}

// The rows expected below carry this as a row of its own where it would not fit behind the problem
// within 80 characters. " /dev/ttyS0 is in use by another program." has 41 and this has 40,
// together 81, so it is split off; " No such device /dev/ttyS1." has 27, which makes 67 on one
// row.
constexpr const char* kFix = " Fix and press ENTER to restart program.";

TEST(PortProblem, EachFailureNamesTheDeviceAndWhatToDo) {
  struct Case {
    const char* what;
    PortProblem problem;
    std::vector<std::string> rows;
  };
  // The kind alone does not settle the text: under Missing, ENOENT and ENXIO read "No such device"
  // but ENOTTY "is not a serial port".
  const Case cases[] = {
      {"not allowed",
       Problem("/dev/ttyUSB0", "VOXTREL_COM1", FailureKind::Refused, EACCES, "Permission denied",
               "dialout"),
       {" Permission denied on /dev/ttyUSB0: add yourself to the group dialout",
        " (sudo adduser $USER dialout) and log in again.", kFix}},
      {"not allowed, the device's own group",
       Problem("/dev/ttyS0", "", FailureKind::Refused, EACCES, "Permission denied", "uucp"),
       {" Permission denied on /dev/ttyS0: add yourself to the group uucp",
        " (sudo adduser $USER uucp) and log in again.", kFix}},
      {"no such device, set by a variable",
       Problem("/dev/ttyACM0", "VOXTREL_COM1", FailureKind::Missing, ENOENT, "No such file"),
       {" No such device /dev/ttyACM0 (set by VOXTREL_COM1).", kFix}},
      {"no such device, the standard one",
       Problem("/dev/ttyS1", "", FailureKind::Missing, ENXIO, "No such device or address"),
       {" No such device /dev/ttyS1. Fix and press ENTER to restart program."}},
      {"not a serial port",
       Problem("/home/u/notes.txt", "VOXTREL_COM2", FailureKind::Missing, ENOTTY, ""),
       {" /home/u/notes.txt is not a serial port (set by VOXTREL_COM2).", kFix}},
      {"held by another program",
       Problem("/dev/ttyUSB0", "VOXTREL_COM1", FailureKind::InUse, 0, "", "", 4242),
       {" /dev/ttyUSB0 is in use by PID 4242 (set by VOXTREL_COM1).", kFix}},
      {"held, the device not known",
       Problem("", "", FailureKind::InUse, 0, "", "", 4242),
       {" The port is in use by PID 4242. Fix and press ENTER to restart program."}},
      {"busy, no holder known",
       Problem("/dev/ttyS0", "", FailureKind::InUse, EBUSY, "Device or resource busy"),
       {" /dev/ttyS0 is in use by another program.", kFix}},
      {"another failure of the system",
       Problem("/dev/ttyS0", "", FailureKind::InputOutput, EIO, "Input/output error"),
       {" Cannot open /dev/ttyS0: Input/output error.", kFix}},
      {"opened, the modem not ready", Problem("/dev/ttyS0", "", FailureKind::NotReady),
       SilentModemLines()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> rows = PortProblemLines(c.problem);
    EXPECT_EQ(rows, c.rows);
    // Still runs when the comparison above fails, and also catches expected rows edited past the
    // width.
    for (const std::string& row : rows) EXPECT_LE(row.size(), 80u) << row;
  }
  // The table's last case compares against SilentModemLines() itself, so only this check pins its
  // words.
  EXPECT_EQ(SilentModemLines(),
            std::vector<std::string>{
                " Modem doesn't respond to any commands. Fix and press ENTER to restart program."});
}

}  // namespace
}  // namespace vox
