#include "phonelist/list_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace vox {
namespace {

TEST(ListFiles, ListsOnlyFilesThatLoadingTheirBaseNameReads) {
  test::TempDir dir;
  for (const char* name : {"SHOP.LST", "shop.LST", "b.lst", "A.Lst", "toolongname.lst", "x y.lst",
                           "my.list.lst", ".lst", "notes.txt", "vxtr.old"})
    dir.Write(name, "");
  std::filesystem::create_directory(dir / "dir.lst");
  // shop.LST would be read as SHOP.LST, whose name comes first.
  EXPECT_EQ(ListFileNames(dir.path()), (std::vector<std::string>{"A.Lst", "b.lst", "SHOP.LST"}));
  EXPECT_EQ(BaseNameOfListFile("SHOP.LST"), "SHOP");
}

}  // namespace
}  // namespace vox
