/*
 * Takes a scratch file through Create, Append and ReplaceFile, and checks that the target keeps
 * its old content until the last step and that the scratch name is then gone. A second test puts
 * symbolic links under both the scratch name and the target name.
 */
#include "platform/files/scratch_file.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

#include "support/temp_dir.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

TEST(ScratchFile, ReplacesTheTargetWholeKeepingItsPermissions) {
  test::TempDir dir;
  dir.Write("list.lst", "old");
  fs::permissions(dir / "list.lst", kOwnerOnly);
  ScratchFile scratch = ScratchFile::Create(dir / "sort.tmp", kOwnerOnly);
  scratch.Append("new ");
  scratch.Append("content");
  EXPECT_EQ(dir.Read("list.lst"), "old");  // untouched until the end
  scratch.ReplaceFile(dir / "list.lst");
  EXPECT_EQ(dir.Read("list.lst"), "new content");
  EXPECT_EQ(fs::status(dir / "list.lst").permissions() & fs::perms::mask, kOwnerOnly);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"list.lst"});
}

TEST(ScratchFile, NeverWritesThroughALinkAndReplacesALinkedTargetWhereItLives) {
  test::TempDir dir;
  dir.Write("elsewhere", "keep me");
  // Opening this name for writing in the ordinary way would follow the link and put "sorted" into
  // elsewhere, which the "keep me" check below would catch.
  fs::create_symlink(dir / "elsewhere", dir / "sort.tmp");  // left under the scratch name
  dir.Write("real.lst", "old");
  fs::create_symlink(dir / "real.lst", dir / "link.lst");
  ScratchFile scratch = ScratchFile::Create(dir / "sort.tmp", kOwnerOnly);
  scratch.Append("sorted");
  scratch.ReplaceFile(dir / "link.lst");
  EXPECT_EQ(dir.Read("elsewhere"), "keep me");
  EXPECT_TRUE(fs::is_symlink(dir / "link.lst"));
  EXPECT_EQ(dir.Read("real.lst"), "sorted");
}

}  // namespace
}  // namespace vox
