/*
 * Checks how ResolveFileName turns a folder and a requested name into a path when the file on disk
 * may differ in letter case. The tests cover a single candidate, several candidates, a directory
 * under a matching name and a folder that does not exist.
 */
#include "platform/files/file_names.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vox {
namespace {

TEST(FileNames, FindsAnExistingFileWhateverItsCase) {
  struct Case {
    const char* existing;  // nullptr: no such file
    const char* asked;
    const char* found;
  };
  const Case cases[] = {
      {"friends.lst", "FRIENDS.lst", "friends.lst"}, {"FRIENDS.LST", "friends.lst", "FRIENDS.LST"},
      {"Vxtr.Cnf", "vxtr.cnf", "Vxtr.Cnf"},          {"vxtr.cnf", "vxtr.cnf", "vxtr.cnf"},
      {nullptr, "FRIENDS.lst", "FRIENDS.lst"},  // a new file keeps the name as asked
      {"friends.lst", "friend.lst", "friend.lst"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    if (c.existing) dir.Write(c.existing, "x");
    EXPECT_EQ(ResolveFileName(dir.path(), c.asked), dir / c.found) << c.asked;
  }
}

TEST(FileNames, PrefersTheExactNameAndSkipsDirectories) {
  test::TempDir dir;
  // In byte order capitals come before small letters ('X' is 0x58, 'x' is 0x78), so VXTR.LOG
  // precedes Vxtr.log and vxtr.log. It wins only when no name matches exactly.
  dir.Write("VXTR.LOG", "a");
  dir.Write("vxtr.log", "b");
  dir.Write("Vxtr.log", "c");
  EXPECT_EQ(ResolveFileName(dir.path(), "Vxtr.log"), dir / "Vxtr.log");
  EXPECT_EQ(ResolveFileName(dir.path(), "vXtR.LoG"), dir / "VXTR.LOG") << "first by byte order";

  std::filesystem::create_directory(dir / "NOTES.LST");
  EXPECT_EQ(ResolveFileName(dir.path(), "notes.lst"), dir / "notes.lst");
  dir.Write("notes.Lst", "d");
  EXPECT_EQ(ResolveFileName(dir.path(), "Notes.lst"), dir / "notes.Lst")
      << "a directory first in byte order is passed over";
}

TEST(FileNames, MissingDirectoryGivesTheNameAsAsked) {
  test::TempDir dir;
  EXPECT_EQ(ResolveFileName(dir / "gone", "vxtr.lst"), dir / "gone" / "vxtr.lst");
}

}  // namespace
}  // namespace vox
