// Files the program makes beside a list, in folders others may write to: a
// link, a directory or another user's file under one of their names is never
// written through, and the program's own leftovers never stop it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/files/append_only_file.h"
#include "platform/files/lock_holder_file.h"
#include "platform/files/scratch_file.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
constexpr uid_t kSomeoneElse = 65534;

// What may stand under a name: each made in dir, with "elsewhere" the file
// a planted link points at.
struct Planted {
  const char* what;
  std::function<void(const test::TempDir&, const std::string&)> make;
  bool needsRoot = false;  // giving a file to another user
};

const Planted kPlanted[] = {
    {"a link to another file",
     [](const test::TempDir& dir, const std::string& name) {
       fs::create_symlink(dir / "elsewhere", dir / name);
     }},
    {"a dangling link",
     [](const test::TempDir& dir, const std::string& name) {
       fs::create_symlink(dir / "nowhere", dir / name);
     }},
    {"a directory",
     [](const test::TempDir& dir, const std::string& name) { fs::create_directory(dir / name); }},
    {"another user's file",
     [](const test::TempDir& dir, const std::string& name) {
       dir.Write(name, "theirs");
       ASSERT_EQ(::chown((dir / name).c_str(), kSomeoneElse, kSomeoneElse), 0);
     },
     true},
};

TEST(SharedFolder, ALockFileNameTakenBySomethingElseIsBlockedAndWritesNothing) {
  for (const Planted& planted : kPlanted) {
    if (planted.needsRoot && ::geteuid() != 0) continue;
    SCOPED_TRACE(planted.what);
    test::TempDir dir;
    dir.Write("elsewhere", "keep me");
    planted.make(dir, ".list.lst.lock");
    const LockHolderFile lock = LockHolderFile::Take(dir / ".list.lst.lock");
    EXPECT_EQ(lock.state(), LockHolderFile::State::Blocked);
    EXPECT_EQ(dir.Read("elsewhere"), "keep me");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
  }
  test::TempDir dir;
  dir.Write(".list.lst.lock", "4242\n");  // a crashed holder's own file
  EXPECT_EQ(LockHolderFile::Take(dir / ".list.lst.lock").state(), LockHolderFile::State::Held);
}

TEST(SharedFolder, AFileOfTheProgramsOwnIsAddedToOnlyWhenItIsTheUsers) {
  for (const Planted& planted : kPlanted) {
    if (planted.needsRoot && ::geteuid() != 0) continue;
    SCOPED_TRACE(planted.what);
    test::TempDir dir;
    dir.Write("elsewhere", "keep me");
    planted.make(dir, "list.log.unsaved");
    int error = 0;
    EXPECT_FALSE(AppendToOwnFile(dir / "list.log.unsaved", "a call\r\n", "\r\n", &error));
    EXPECT_NE(error, 0);
    EXPECT_NE(OwnFileRefusal(dir / "list.log.unsaved"), 0);
    EXPECT_EQ(dir.Read("elsewhere"), "keep me");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
  }
  test::TempDir dir;
  dir.Write("list.log.unsaved", "first\r\n");
  EXPECT_EQ(OwnFileRefusal(dir / "list.log.unsaved"), 0);
  EXPECT_TRUE(AppendToOwnFile(dir / "list.log.unsaved", "second\r\n", "\r\n"));
  EXPECT_EQ(dir.Read("list.log.unsaved"), "first\r\nsecond\r\n");
}

// A scratch file an earlier run left read-only (made with a read-only
// list's mode) is replaced; one that cannot be removed (another user's in a
// folder with the sticky bit, a directory) is passed by for another name.
TEST(SharedFolder, AScratchNameLeftBehindIsReusedOrPassedBy) {
  test::TempDir dir;
  const fs::path shared = dir / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  std::ofstream(shared / "theirs.tmp") << "theirs";
  fs::create_directory(shared / "dir.tmp");
  EXPECT_TRUE(test::HoldsUnprivileged(dir.path(), [&] {
    { std::ofstream(shared / "mine.tmp") << "left by a failed sort"; }
    fs::permissions(shared / "mine.tmp", fs::perms::owner_read);
    std::optional<ScratchFile> mine = ScratchFile::TryCreate(shared / "mine.tmp", kOwnerOnly);
    if (!mine) return false;
    mine->Append("sorted");
    const bool theirsPassed = !ScratchFile::TryCreate(shared / "theirs.tmp", kOwnerOnly);
    const bool dirPassed = !ScratchFile::TryCreate(shared / "dir.tmp", kOwnerOnly);
    return theirsPassed && dirPassed;
  }));
  EXPECT_EQ(dir.Read("shared/theirs.tmp"), "theirs");
  EXPECT_EQ(dir.Read("shared/mine.tmp"), "sorted");
}

}  // namespace
}  // namespace vox
