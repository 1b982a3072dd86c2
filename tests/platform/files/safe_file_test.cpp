/*
 * Exercises whole-file saving and reading against real files in temporary folders. WriteFileSafely
 * gives the result the mode it is passed, while WriteFileKeepingMode uses its mode for a new file
 * and otherwise preserves the old one. The tests save, then compare content, mode, links and the
 * folder's list of names, so a stray scratch file shows up as an extra name. Refused or failed
 * saves must throw RuntimeFailure and leave what was there, whereas ReadWholeFile reports failure
 * as an empty optional.
 */
#include "platform/files/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <system_error>

#include "platform/failure.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kShared = kOwnerOnly | fs::perms::group_read | fs::perms::others_read;

fs::perms PermsOf(const fs::path& path) { return fs::status(path).permissions(); }

// Tests control the umask so the expected modes are exact.
class SafeFile : public ::testing::Test {
 protected:
  // The umask belongs to the whole process, so the old one is kept and put back, or it would leak
  // into later tests. A mask of 022 clears only write bits for group and others, so 0600 and 0644
  // pass through it unchanged.
  void SetUp() override { oldMask_ = ::umask(022); }
  void TearDown() override { ::umask(oldMask_); }
  test::TempDir dir;

 private:
  mode_t oldMask_ = 0;
};

TEST_F(SafeFile, CreatesAndReplacesWithTheWholeContent) {
  WriteFileSafely(dir / "a.cnf", "first\r\n", kOwnerOnly);
  EXPECT_EQ(dir.Read("a.cnf"), "first\r\n");
  // The length is given because the text starts with a NUL, at which a plain C string would end
  // and come out empty. The eight bytes are the NUL, 0xB3 and the six letters of "second".
  WriteFileSafely(dir / "a.cnf", std::string("\0\xB3second", 8), kOwnerOnly);
  EXPECT_EQ(dir.Read("a.cnf"), std::string("\0\xB3second", 8));
  WriteFileSafely(dir / "a.cnf", "", kOwnerOnly);
  EXPECT_EQ(dir.Read("a.cnf"), "");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.cnf"}) << "no scratch file left";
}

TEST_F(SafeFile, ModesOfNewAndReplacedFiles) {
  dir.Write("open.cnf", "old");
  fs::permissions(dir / "open.cnf", fs::perms::all);
  WriteFileSafely(dir / "open.cnf", "new", kOwnerOnly);
  EXPECT_EQ(PermsOf(dir / "open.cnf"), kOwnerOnly) << "an owner-only file stays so";

  WriteFileKeepingMode(dir / "new.lst", "x", kShared);
  EXPECT_EQ(PermsOf(dir / "new.lst"), kShared);

  dir.Write("kept.lst", "old");
  // This is mode 0622. A file created with it under the fixture's mask of 022 would end up as
  // 0600, so the check below fails unless the mode is set apart from creation.
  const fs::perms odd = kOwnerOnly | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(dir / "kept.lst", odd);
  WriteFileKeepingMode(dir / "kept.lst", "new", kShared);
  EXPECT_EQ(PermsOf(dir / "kept.lst"), odd) << "kept exactly, the umask aside";
  EXPECT_EQ(dir.Read("kept.lst"), "new");
}

TEST_F(SafeFile, ReplacesTheTargetOfALinkAndKeepsTheLink) {
  fs::create_directory(dir / "lists");
  dir.Write("lists/real.lst", "old");
  // The link text is relative, so it resolves against the folder holding the link, not the
  // process's working directory.
  fs::create_symlink("lists/real.lst", dir / "vxtr.lst");
  WriteFileKeepingMode(dir / "vxtr.lst", "new", kShared);
  EXPECT_TRUE(fs::is_symlink(dir / "vxtr.lst"));
  EXPECT_EQ(dir.Read("lists/real.lst"), "new");
}

TEST_F(SafeFile, FailedWriteLeavesTheOldFileByteForByte) {
  const std::string old = "old content\r\nkept\r\n";
  dir.Write("vxtr.lst", old);
  const std::string big(size_t{64} * 1024, 'x');
  // The content is 65536 bytes and the limit 4096, so the write cannot finish. The 19 bytes of old
  // content are already in place before the limit applies.
  auto result = test::RunWithFileSizeLimit<RuntimeFailure>(
      4096, [&] { WriteFileKeepingMode(dir / "vxtr.lst", big, kShared); });
  EXPECT_EQ(result, test::ChildResult::Threw);
  EXPECT_EQ(dir.Read("vxtr.lst"), old);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"vxtr.lst"}) << "scratch file removed";
}

TEST_F(SafeFile, ALinkToANameNotYetThereCreatesItAndKeepsTheLink) {
  fs::create_directory(dir / "lists");
  // The link dangles here: lists exists but new.lst does not, so the save has to work out the
  // target's path without finding a file there.
  fs::create_symlink("lists/new.lst", dir / "vxtr.lst");
  WriteFileKeepingMode(dir / "vxtr.lst", "new", kShared);
  EXPECT_TRUE(fs::is_symlink(dir / "vxtr.lst"));
  EXPECT_EQ(dir.Read("lists/new.lst"), "new");
}

// What a save refuses to replace: anything that is not a regular file, also
// at the end of a link, and a file its owner made read-only. The thing stays
// as it was and no scratch file is left.
TEST_F(SafeFile, ReplacesOnlyAWritableRegularFile) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;  // makes dir/"thing"
    bool throughLink;                           // saved through dir/"vxtr.cnf" -> thing
  };
  const auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
  // The mode is captured by value because the returned lambda runs later in the loop, after this
  // call has ended. POSIX lets a rename replace a read-only file in a writable folder, so the
  // expected refusal does not follow from the mode alone.
  const auto readOnly = [](const fs::perms mode) {
    return [mode](const fs::path& p) {
      std::ofstream(p) << "keep";
      fs::permissions(p, mode);
    };
  };
  // Making a device node usually needs privilege. The fallback is a directory, which is not a
  // regular file either, so the case still expects a refusal.
  const auto device = [](const fs::path& p) {
    if (::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) fs::create_directory(p);
  };
  const Case cases[] = {
      {"a FIFO", fifo, false},
      {"a link to a FIFO", fifo, true},
      {"a link to a device node (a directory where none can be made)", device, true},
      {"a link to a directory", [](const fs::path& p) { fs::create_directory(p); }, true},
      {"a file made read-only", readOnly(fs::perms::owner_read), false},
      {"a file readable by all, writable by none",
       readOnly(fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read), false},
      {"a link to a read-only file", readOnly(fs::perms::owner_read), true},
  };
  for (const Case& c : cases) {
    test::TempDir d;
    c.make(d / "thing");
    if (c.throughLink) fs::create_symlink("thing", d / "vxtr.cnf");
    const fs::path saved = d / (c.throughLink ? "vxtr.cnf" : "thing");
    // Type and mode are recorded before the two saves as the baseline for the checks after them.
    // Both saves use the same thing, so the first must leave it intact for the second to be a fair
    // trial.
    const fs::file_type type = fs::symlink_status(d / "thing").type();
    const fs::perms mode = fs::symlink_status(d / "thing").permissions();
    EXPECT_THROW(WriteFileSafely(saved, "new", kOwnerOnly), RuntimeFailure) << c.what;
    EXPECT_THROW(WriteFileKeepingMode(saved, "new", kShared), RuntimeFailure) << c.what;
    EXPECT_EQ(fs::symlink_status(d / "thing").type(), type) << c.what;
    EXPECT_EQ(fs::symlink_status(d / "thing").permissions(), mode) << c.what;
    if (type == fs::file_type::regular) {
      EXPECT_EQ(d.Read("thing"), "keep") << c.what;
    }
    if (c.throughLink) {
      EXPECT_TRUE(fs::is_symlink(d / "vxtr.cnf")) << c.what;
    }
    std::vector<std::string> names{"thing"};
    if (c.throughLink) names.emplace_back("vxtr.cnf");
    EXPECT_EQ(d.Names(), names) << c.what << ": no scratch file left";
  }
}

TEST_F(SafeFile, UnwritableDirectoryThrows) {
  // The folder "missing" is never made, so the save must report the absent parent instead of
  // creating it.
  EXPECT_THROW(WriteFileSafely(dir / "missing" / "a.cnf", "x", kOwnerOnly), RuntimeFailure);
}

TEST_F(SafeFile, ReadWholeFile) {
  dir.Write("a", std::string("one\r\n\0two", 9));
  EXPECT_EQ(ReadWholeFile(dir / "a"), std::string("one\r\n\0two", 9));
  EXPECT_EQ(ReadWholeFile(dir / "none"), std::nullopt);
  EXPECT_EQ(ReadWholeFile(dir.path()), std::nullopt) << "a directory cannot be read";
  // A blocking open of a FIFO for reading waits for a writer, and none comes here, so a reader
  // that waited would hang the test.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(ReadWholeFile(dir / "pipe"), std::nullopt) << "a FIFO is not waited on";
}

}  // namespace
}  // namespace vox
