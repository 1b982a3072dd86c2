/*
 * Checks the lock file that guards a serial device, both while a LockFile object lives and after
 * its destruction. Several tests plant a file with a chosen pid first: the parent process stands
 * for a living foreign holder, a reaped child for a dead one. The directory's names and the file's
 * content then show whether the lock was taken over, left alone or removed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/serial/lock_file.h"
#include "support/failure_kind.h"
#include "support/temp_dir.h"

namespace vox {
namespace {

// Right-aligns the pid in ten columns and ends it with a newline: 4711 becomes six blanks, the
// four digits and the newline. Eleven characters and the terminator fit the 16 bytes.
std::string PidColumns(pid_t pid) {
  char text[16];
  std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
  return text;
}

// A process id that surely belongs to no running process: a child that has
// exited and been reaped.
pid_t DeadPid() {
  pid_t child = ::fork();
  // _exit skips the exit handlers and the stdio buffers that fork copied from the parent, so
  // nothing of the test run is flushed twice.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

class LockFileTest : public ::testing::Test {
 protected:
  std::string Dir() const { return dir.path().string(); }
  test::TempDir dir;
};

TEST_F(LockFileTest, TakesTheLockWithOurPidAndRemovesItWhenDone) {
  {
    LockFile lock("/dev/ttyS0", Dir());
    EXPECT_EQ(lock.Path(), Dir() + "/LCK..ttyS0");
    EXPECT_EQ(dir.Read("LCK..ttyS0"), PidColumns(::getpid()));
    struct stat st;
    ASSERT_EQ(::stat(lock.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // Only the lock itself is left: the scratch file is gone.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"LCK..ttyS0"});
  }
  EXPECT_TRUE(dir.Names().empty());
}

TEST_F(LockFileTest, RefusesALockHeldByALiveProcessAndLeavesIt) {
  // The parent is a running process other than this one, so no helper has to be started to hold
  // the lock.
  const std::string held = PidColumns(::getppid());
  dir.Write("LCK..ttyS1", held);
  try {
    LockFile lock("/dev/ttyS1", Dir());
    FAIL() << "lock taken from a live process";
  } catch (const PortInUse& e) {
    EXPECT_EQ(e.kind(), FailureKind::InUse);
    EXPECT_EQ(e.holder, ::getppid());
    EXPECT_NE(std::string(e.what()).find(std::to_string(::getppid())), std::string::npos);
  }
  EXPECT_EQ(dir.Read("LCK..ttyS1"), held);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"LCK..ttyS1"});
}

TEST_F(LockFileTest, TakesOverStaleAndOwnLocks) {
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"dead process", PidColumns(DeadPid())},
      {"unreadable content", "garbage\n"},
      {"empty file", ""},
      {"our own pid", PidColumns(::getpid())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("LCK..ttyS0", c.content);
    {
      // The inner scope ends the lock, which removes its file, so the next case starts from an
      // empty directory.
      LockFile lock("/dev/ttyS0", Dir());
      EXPECT_EQ(dir.Read("LCK..ttyS0"), PidColumns(::getpid()));
    }
    EXPECT_TRUE(dir.Names().empty());
  }
}

TEST_F(LockFileTest, ALockDirectoryThatCannotBeWrittenIsAFailure) {
  // Tests may run as root, who may write anywhere: a directory that is a
  // regular file cannot be used by anyone.
  dir.Write("not-a-dir", "");
  for (const char* lockDir : {"not-a-dir", "missing"}) {
    SCOPED_TRACE(lockDir);
    EXPECT_EQ(test::FailureKindOf([&] { LockFile("/dev/ttyS0", (dir / lockDir).string()); }),
              FailureKind::Missing);
  }
}

TEST_F(LockFileTest, ReleaseKeepsALockThatIsNoLongerOurs) {
  auto lock = std::make_unique<LockFile>("/dev/ttyS0", Dir());
  const std::string other = PidColumns(::getppid());
  // Replaces the content behind the living object's back, as a program taking the lock over would.
  // A release that deleted by name alone would lose that program's lock.
  dir.Write("LCK..ttyS0", other);
  lock.reset();
  EXPECT_EQ(dir.Read("LCK..ttyS0"), other);
}

TEST_F(LockFileTest, NamesTheLockAfterTheRealDevice) {
  dir.Write("ttyUSB7", "");
  // Two names of one device must lead to one lock. A path that does not exist has no target to
  // follow, so its own last part is used.
  std::filesystem::create_symlink(dir / "ttyUSB7", dir / "modem");
  EXPECT_EQ(LockNameFor((dir / "modem").string()), "LCK..ttyUSB7");
  EXPECT_EQ(LockNameFor("/dev/no-such-tty9"), "LCK..no-such-tty9");
}

}  // namespace
}  // namespace vox
