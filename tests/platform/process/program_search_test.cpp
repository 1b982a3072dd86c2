#include "platform/process/program_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/process/terminal_program_runner.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

namespace fs = std::filesystem;

// A directory for PATH with small programs in it.
class ProgramDir : public ::testing::Test {
 protected:
  void Script(const std::string& name, const std::string& body, mode_t mode = 0755) {
    bin.Write(name, body);
    ::chmod((bin / name).c_str(), mode);
  }
  std::string Path() const { return other.path().string() + ":" + bin.path().string(); }

  TempDir bin;
  TempDir other;  // searched first, holds nothing
};

TEST_F(ProgramDir, FindsTheExactNameFirstThenWithoutRegardToCase) {
  Script("less", "#!/bin/sh\n");
  Script("Less", "#!/bin/sh\n");
  Script("notes", "not a program\n", 0644);
  Script("NOTES", "#!/bin/sh\n");
  struct Case {
    std::string name;
    std::optional<fs::path> expected;
  };
  const Case cases[] = {
      {"Less", bin / "Less"},    // exact
      {"LESS", bin / "Less"},    // the first match in byte order
      {"notes", bin / "NOTES"},  // the exact one cannot be run
      {"missing", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindProgram(c.name, SearchFolders(Path())), c.expected) << c.name;
}

TEST_F(ProgramDir, APathIsMatchedPartByPart) {
  fs::create_directory(bin / "Tools");
  Script("Tools/view", "#!/bin/sh\n");
  std::string upper = bin.path().string() + "/TOOLS/VIEW";
  EXPECT_EQ(FindProgram(upper, {}), bin / "Tools" / "view");
  EXPECT_EQ(FindProgram(bin.path().string() + "/TOOLS/NONE", {}), std::nullopt);
  EXPECT_EQ(FindProgram(bin.path().string() + "/Tools", {}), std::nullopt);  // a directory
}

// The real runner with a terminal that needs no handing over: the program
// gets its arguments as they are, and nothing is handed over for a program
// that is not there.
TEST_F(ProgramDir, RunsTheProgramDirectlyWithItsArguments) {
  Script("writeargs", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"$OUT\"\n");
  Script("plain", "echo this would need a command interpreter > \"$OUT\"\n");
  const std::string out = (other / "out").string();
  ::setenv("OUT", out.c_str(), 1);
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", Path().c_str(), 1);

  int handedOver = 0, takenBack = 0;
  TerminalProgramRunner runner([&] { ++handedOver; }, [&] { ++takenBack; });
  EXPECT_EQ(runner.RunOnTerminal({"WRITEARGS", "$HOME", "a b;c", "*"}), ProgramRun::Ended);
  EXPECT_EQ(other.Read("out"), "[$HOME]\n[a b;c]\n[*]\n");
  EXPECT_EQ(handedOver, 1);
  EXPECT_EQ(takenBack, 1);

  EXPECT_EQ(runner.RunOnTerminal({"NOSUCHVIEWER", "log"}), ProgramRun::NotFound);
  EXPECT_EQ(handedOver, 1);
  // A file without "#!" is not handed to a command interpreter.
  EXPECT_EQ(runner.RunOnTerminal({"PLAIN", "log"}), ProgramRun::NotStarted);
  EXPECT_EQ(handedOver, 2);
  EXPECT_EQ(takenBack, 2);
  EXPECT_EQ(other.Read("out"), "[$HOME]\n[a b;c]\n[*]\n");

  ::setenv("PATH", savedPath.c_str(), 1);
  ::unsetenv("OUT");
}

}  // namespace
}  // namespace vox::test
