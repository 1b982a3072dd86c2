// --help and --version: answered on standard output, without the terminal's
// screen and without any file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/version_number.h"
#include "support/child_process.h"
#include "support/pty_terminal.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

TEST(InfoOptions, PrintPlainTextExitZeroAndWriteNoFile) {
  struct Case {
    const char* option;
    std::string expectedStart;
  };
  const Case cases[] = {
      {"--version", std::string("voxtrel ") + kVersionText + "\n"},
      {"--help", "Usage: voxtrel [LISTNAME] [/H]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    TempDir dir;
    ChildResult result = RunChild(VOXTREL_BINARY, {c.option}, dir.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.rfind(c.expectedStart, 0), 0u) << result.out;
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos);  // no terminal control at all
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(dir.Names().empty());
  }
}

TEST(InfoOptions, HelpNamesTheFilesAndTheKeys) {
  TempDir dir;
  const std::string help = RunChild(VOXTREL_BINARY, {"--help"}, dir.path()).out;
  for (const char* word : {"vxtr.cnf", "NAME.lst", "NAME.log", "NAME.old", "LCK..", "VOXTREL_COM",
                           "F1", "F5", "Esc", "Enter", "/H"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

// In a terminal too: the text is printed as plain lines, the alternate
// screen is never entered and the line modes stay as they were.
TEST(InfoOptions, LeaveTheTerminalAsItWas) {
  TempDir dir;
  PtyTerminal terminal;
  const std::string modes = terminal.Modes();
  const std::string workDir = dir.path().string();
  terminal.Start({{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}}, [workDir](int) {
    if (::chdir(workDir.c_str()) != 0) return 126;
    ::execl(VOXTREL_BINARY, "voxtrel", "--version", static_cast<char*>(nullptr));
    return 127;
  });
  auto end = terminal.WaitForEnd();
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->code, 0);
  const std::string expected = std::string("voxtrel ") + kVersionText;
  EXPECT_EQ(terminal.TextAt(1, 1, static_cast<int>(expected.size())), expected);
  EXPECT_FALSE(terminal.AltScreen());
  EXPECT_EQ(terminal.Modes(), modes);
  EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
}  // namespace vox::test
