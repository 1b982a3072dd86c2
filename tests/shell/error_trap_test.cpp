/*
 * Checks that a scoped trap change is undone on normal exit but stays in force when an exception
 * leaves the scope.
 */
#include "shell/error_trap.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vox {
namespace {

TEST(TrapScope, PutsThePreviousTrapBackUnlessTheStepFailed) {
  ErrorTraps traps;
  traps.Set(Trap::MainScreen);
  {
    TrapScope saving(traps, Trap::MissingFilesScreen);
    EXPECT_EQ(traps.Active(), Trap::MissingFilesScreen);
  }
  EXPECT_EQ(traps.Active(), Trap::MainScreen);

  // A failure resumes at the step's own trap.
  try {
    TrapScope writing(traps, Trap::DiskFullScreen);
    throw std::runtime_error("disk full");
  } catch (const std::runtime_error&) {
  }
  // The destructor of writing has already run during unwinding, so this sees what it left:
  // DiskFullScreen, not the earlier MainScreen.
  EXPECT_EQ(traps.Active(), Trap::DiskFullScreen);
}

}  // namespace
}  // namespace vox
