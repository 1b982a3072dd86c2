/*
 * Checks which folder the program works in, first as a plain choice from environment values, then
 * by really entering folders under a temporary one. The three values go in as VOXTREL_DIR,
 * XDG_DATA_HOME and HOME, and the flag after them tells a start from the menu. EnterWorkingFolder
 * gives nullopt on success and a text on failure. It changes the current path of the whole
 * process, so the tests that call it share a fixture that puts the path back.
 */
#include "shell/working_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace vox::test {
namespace {

namespace fs = std::filesystem;

TEST(WorkingFolder, TheDataFolderIsXdgDataHomesOrTheDefaultUnderHome) {
  struct Case {
    const char* what;
    const char* xdgDataHome;
    const char* home;
    std::optional<fs::path> folder;
  };
  // An empty or relative XDG_DATA_HOME counts as unset: "data" with home "/home/u" gives the
  // folder under /home/u/.local/share.
  const Case cases[] = {
      {"XDG_DATA_HOME set", "/data/u", "/home/u", fs::path("/data/u/voxtrel")},
      {"XDG_DATA_HOME unset", nullptr, "/home/u", fs::path("/home/u/.local/share/voxtrel")},
      {"XDG_DATA_HOME empty", "", "/home/u", fs::path("/home/u/.local/share/voxtrel")},
      {"XDG_DATA_HOME relative", "data", "/home/u", fs::path("/home/u/.local/share/voxtrel")},
      {"neither", nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DataFolder({nullptr, c.xdgDataHome, c.home}), c.folder);
  }
}

class EnterWorkingFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { before = fs::current_path(); }
  // Runs before the members are destroyed, so the process has left dir by the time its destructor
  // runs.
  void TearDown() override { fs::current_path(before); }
  static unsigned Mode(const fs::path& path) {
    // Zeroed, so a failed stat gives mode 0, which matches no expected mode.
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
  }
  fs::path before;
  TempDir dir;
};

// From the menu: the data folder and its missing parents are made for the
// owner only, and the program works there.
TEST_F(EnterWorkingFolderTest, FromTheMenuTheDataFolderIsMadeOwnerOnly) {
  const std::string home = dir.path().string();
  ASSERT_EQ(EnterWorkingFolder({nullptr, nullptr, home.c_str()}, true), std::nullopt);
  const fs::path folder = dir.path() / ".local" / "share" / "voxtrel";
  EXPECT_EQ(fs::current_path(), folder);
  for (const fs::path& made : {dir.path() / ".local", dir.path() / ".local" / "share", folder})
    EXPECT_EQ(Mode(made), 0700u) << made;
  // Again: the folder that is there is used as it is.
  ASSERT_EQ(::chmod(folder.c_str(), 0750), 0);
  // 0750 differs from the 0700 of a new folder, so a second call that reset the mode would show.
  ASSERT_EQ(EnterWorkingFolder({nullptr, nullptr, home.c_str()}, true), std::nullopt);
  EXPECT_EQ(Mode(folder), 0750u);
}

TEST_F(EnterWorkingFolderTest, VoxtrelDirWinsAndWithoutTheMenuNothingIsMade) {
  const std::string chosen = (dir.path() / "phone").string();
  const std::string data = (dir.path() / "data").string();
  fs::create_directory(chosen);
  ASSERT_EQ(EnterWorkingFolder({chosen.c_str(), data.c_str(), nullptr}, true), std::nullopt);
  EXPECT_EQ(fs::current_path(), fs::path(chosen));
  EXPECT_FALSE(fs::exists(data));

  // Without this step back the path would still be the chosen folder and the next comparison would
  // fail.
  fs::current_path(before);
  ASSERT_EQ(EnterWorkingFolder({nullptr, data.c_str(), nullptr}, false), std::nullopt);
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_FALSE(fs::exists(data));

  // A VOXTREL_DIR that is not there is never made, menu or not.
  const std::string missing = (dir.path() / "missing").string();
  EXPECT_NE(EnterWorkingFolder({missing.c_str(), data.c_str(), nullptr}, true), std::nullopt);
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(EnterWorkingFolderTest, ADataFolderThatCannotBeMadeIsTold) {
  dir.Write("file", "");
  // No folder can be made beneath a regular file, whatever the user's permissions.
  const std::string blocked = (dir.path() / "file").string();  // a file where a folder goes
  std::optional<std::string> problem =
      EnterWorkingFolder({nullptr, blocked.c_str(), nullptr}, true);
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("cannot make the folder \"" + blocked + "/voxtrel\""), std::string::npos)
      << *problem;
  EXPECT_EQ(fs::current_path(), before);
}

}  // namespace
}  // namespace vox::test
