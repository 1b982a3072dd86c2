/*
 * Turns errno values and std::system_error into RuntimeFailure, with FailureKindOf as the one
 * table from number to kind.
 */
#include "platform/failure.h"

#include <cerrno>
#include <cstring>

namespace vox {

FailureKind FailureKindOf(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FailureKind::DiskFull;
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO: return FailureKind::Missing;
    case EACCES:
    case EPERM:
    case EROFS: return FailureKind::Refused;
    case EBUSY:
    case ETXTBSY: return FailureKind::InUse;
    case EIO: return FailureKind::InputOutput;
    // NotReady and Lost come from no number here; code that raises them has to pass the kind
    // itself.
    default: return FailureKind::Other;
  }
}

RuntimeFailure RuntimeFailure::FromErrno(int errorNumber, const std::string& what) {
  return RuntimeFailure(what + ": " + std::strerror(errorNumber), FailureKindOf(errorNumber),
                        errorNumber);
}

std::string RuntimeFailure::reason() const {
  return errorNumber_ ? std::strerror(errorNumber_) : what();
}

RuntimeFailure RuntimeFailure::From(const std::system_error& error) {
  // Only codes of these two categories are read as errno values. A number from another, such as
  // iostream_category, would pick an unrelated kind and text, so it becomes 0 with kind Other.
  const bool fromErrno = error.code().category() == std::generic_category() ||
                         error.code().category() == std::system_category();
  const int number = fromErrno ? error.code().value() : 0;
  return RuntimeFailure(error.what(), number ? FailureKindOf(number) : FailureKind::Other, number);
}

}  // namespace vox
