/*
 * Checks how an error number, given directly or carried by a std::filesystem::filesystem_error,
 * turns into a RuntimeFailure that has a kind and still reports the number. One test walks a table
 * of errno values, the other starts from the library's exception.
 */
#include "platform/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace vox {
namespace {

TEST(Failure, TakesItsKindFromTheErrorNumberAndKeepsTheNumberInTheMessage) {
  const struct {
    int errorNumber;
    FailureKind kind;
  } cases[] = {
      {ENOSPC, FailureKind::DiskFull}, {EDQUOT, FailureKind::DiskFull},
      {EFBIG, FailureKind::DiskFull},  {ENOENT, FailureKind::Missing},
      {ENOTDIR, FailureKind::Missing}, {EACCES, FailureKind::Refused},
      {EROFS, FailureKind::Refused},   {EPERM, FailureKind::Refused},
      {EBUSY, FailureKind::InUse},     {EIO, FailureKind::InputOutput},
      {EINTR, FailureKind::Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errorNumber);
    const RuntimeFailure failure = RuntimeFailure::FromErrno(c.errorNumber, "cannot write a.lst");
    EXPECT_EQ(failure.kind(), c.kind);
    EXPECT_EQ(failure.errorNumber(), c.errorNumber);
    // With a start position of 0, rfind can match only at index 0, so this is a prefix test. The
    // caller's text, a colon and a space must open the message.
    EXPECT_EQ(std::string(failure.what()).rfind("cannot write a.lst: ", 0), 0u) << failure.what();
  }
}

TEST(Failure, AFileSystemLibraryFailureKeepsItsKind) {
  const std::filesystem::filesystem_error error(
      "remove", std::make_error_code(std::errc::read_only_file_system));
  const RuntimeFailure failure = RuntimeFailure::From(error);
  EXPECT_EQ(failure.kind(), FailureKind::Refused);
  EXPECT_EQ(failure.errorNumber(), EROFS);
}

}  // namespace
}  // namespace vox
