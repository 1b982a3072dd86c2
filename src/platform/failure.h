#pragma once
// A failure of the operating system or the run time (a missing or locked
// file, a full disk, a port that cannot be opened), with its kind taken from
// the system's error number. It is not handled where it happens: the
// program's loop sends it to the active error trap.

#include <stdexcept>
#include <string>
#include <system_error>

namespace vox {

enum class FailureKind {
  DiskFull,     // no room left: ENOSPC, EDQUOT, EFBIG
  Missing,      // no such file, folder or device: ENOENT, ENOTDIR, ENODEV, ENXIO
  Refused,      // not allowed: EACCES, EPERM, EROFS
  InUse,        // held by another program: EBUSY, ETXTBSY, a serial lock
  NotReady,     // a device that does not answer: a modem line not raised
  Lost,         // a device gone while in use: a hung-up line, a USB modem unplugged
  InputOutput,  // the device or the medium failed: EIO
  Other,
};

// The kind of a failure with the system error number errorNumber.
FailureKind FailureKindOf(int errorNumber);

class RuntimeFailure : public std::runtime_error {
 public:
  explicit RuntimeFailure(const std::string& what, FailureKind kind = FailureKind::Other,
                          int errorNumber = 0)
      : std::runtime_error(what), kind_(kind), errorNumber_(errorNumber) {}

  // what, ": " and the system's text for errorNumber; the kind from the number.
  static RuntimeFailure FromErrno(int errorNumber, const std::string& what);
  // A standard library failure (a file system call, a stream) as one of ours.
  static RuntimeFailure From(const std::system_error& error);

  FailureKind kind() const { return kind_; }
  int errorNumber() const { return errorNumber_; }  // 0 when no system call failed
  // The system's text for the error number; the whole message without one.
  std::string reason() const;

 private:
  FailureKind kind_;
  int errorNumber_;
};

}  // namespace vox
