/*
 * Checks that a folder's listing offers just the files that can be loaded by their base name,
 * sorted without regard to case.
 */
#include "phonelist/list_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace vox {
namespace {

TEST(ListFiles, ListsOnlyFilesThatLoadingTheirBaseNameReads) {
  test::TempDir dir;
  for (const char* name :
       {"SHOP.LST", "shop.LST", "b.lst", "A.Lst", "toolongname.lst", "x y.lst", "my.list.lst",
        ".lst", "notes.txt", "vxtr.old", "AT&T.lst", "MOM'S.LST", "a=b.lst", "-x.lst"})
    dir.Write(name, "");
  // The suffix alone is not enough: a directory named like a list is left out.
  std::filesystem::create_directory(dir / "dir.lst");
  // shop.LST would be read as SHOP.LST, whose name comes first.
  EXPECT_EQ(ListFileNames(dir.path()),
            (std::vector<std::string>{"A.Lst", "AT&T.lst", "b.lst", "MOM'S.LST", "SHOP.LST"}));
  EXPECT_EQ(BaseNameOfListFile("SHOP.LST"), "SHOP");
}

}  // namespace
}  // namespace vox
