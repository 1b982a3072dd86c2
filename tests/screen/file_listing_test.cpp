/*
 * Checks wildcard matching by itself, then the file listing built on such patterns, run against
 * real files in a scratch directory.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen/wildcard.h"
#include "screen_kit_fixture.h"

namespace vox::test {
namespace {

namespace fs = std::filesystem;

TEST(WildcardTest, PatternsWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.LST", "vxtr.lst", true},  {"*.lst", "SHOP.LST", true}, {"*.lst", "a.lst.bak", false},
      {"*.lst", "old.lstx", false}, {"*.lst", "x.y.lst", true},  {"?.lst", "a.lst", true},
      {"?.lst", "ab.lst", false},   {"*", "anything", true},     {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXcYYb", false},  {"*.lst", "lst", false},
  };
  // The pattern has to cover the whole name, so text after .lst fails, and ? stands for exactly
  // one character.
  for (const Case& c : cases)
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

class ListFilesTest : public ScreenKitTest {
 protected:
  ListFilesTest() {
    // The process id keeps test processes running at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("screenkit_list_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    oldDir = fs::current_path();
    // ListFiles is given a pattern without a directory, so the test files must lie in the current
    // one.
    fs::current_path(dir);
  }
  ~ListFilesTest() override {
    // Step out first, so that the directory being removed is not the current one.
    fs::current_path(oldDir);
    fs::remove_all(dir);
  }
  static void Touch(const std::string& name) { std::ofstream(name) << "x\n"; }

  fs::path dir, oldDir;
};

TEST_F(ListFilesTest, MatchingOrdinaryFilesSortedWithoutRegardToCase) {
  for (const char* name : {"shop.LST", "Amy.lst", "notes.txt", "Zed.Lst", "b.lst", ".hidden.lst"})
    Touch(name);
  // The folder and the dot file both fit the pattern, yet neither may be listed.
  fs::create_directory("folder.lst");
  EXPECT_EQ(kit.ListFiles("*.lst"),
            (std::vector<std::string>{"Amy.lst", "b.lst", "shop.LST", "Zed.Lst"}));
  EXPECT_EQ(kit.ListFiles("*.LOG"), std::vector<std::string>{});
}

}  // namespace
}  // namespace vox::test
