// --help and --version: answered on standard output, without the terminal's
// screen and without any file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/version_number.h"
#include "support/child_process.h"
#include "support/pty_terminal.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

struct Program {
  const char* name;
  const char* path;
};
const Program kPrograms[] = {{"voxtrel", VOXTREL_BINARY},
                             {"voxtrel-import", VOXTREL_IMPORT},
                             {"voxtrel-export", VOXTREL_EXPORT},
                             {"voxtrel-modem-sim", VOXTREL_MODEM_SIM}};

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Every program, as the GNU conventions have it: the help with its usage,
// options, files, environment and where to report problems; the version
// with the copyright and the licence; plain text on standard output, exit
// status 0, no file written.
TEST(InfoOptions, EveryProgramPrintsPlainTextExitsZeroAndWritesNoFile) {
  for (const Program& program : kPrograms) {
    const std::string name = program.name;
    struct Case {
      const char* option;
      std::string expectedStart;
      std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"--version",
         name + " " + kVersionText + "\nCopyright (C) ",
         {"The Voxtrel developers", "\nLicense MIT", "NO WARRANTY"}},
        {"--help",
         "Usage: " + name + " ",
         {"--help", "--version", "Files", "Environment", "Report problems", "man " + name}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(name + " " + c.option);
      TempDir dir;
      ChildResult result = RunChild(program.path, {c.option}, dir.path());
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(result.out.rfind(c.expectedStart, 0), 0u) << result.out;
      for (const std::string& part : c.parts) EXPECT_TRUE(Holds(result.out, part)) << part;
      EXPECT_EQ(result.out.find('\x1b'), std::string::npos);  // no terminal control at all
      std::istringstream lines(result.out);
      for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 79u) << line;  // an 80-column terminal shows it as written
      EXPECT_EQ(result.err, "");
      EXPECT_TRUE(dir.Names().empty());
    }
  }
}

// Output that cannot be written is a failure the program tells, not a
// silent success.
TEST(InfoOptions, UnwritableStandardOutputIsAFailure) {
  for (const Program& program : kPrograms) {
    for (const char* option : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(program.name) + " " + option);
      TempDir dir;
      ChildResult result = RunChild(program.path, {option}, dir.path(), "/dev/full");
      EXPECT_GT(result.exitCode, 0);
      // Once, with the system's reason (also when the text was longer than
      // the output buffer and went out before the end).
      EXPECT_EQ(result.err, std::string(program.name) +
                                ": cannot write standard output: " + std::strerror(ENOSPC) + "\n");
    }
  }
}

// The export to standard output, too: one message with the reason.
TEST(InfoOptions, AnExportToUnwritableStandardOutputIsAFailure) {
  TempDir dir;
  dir.Write("FRIENDS.lst", "Ana Ruiz                             0\r\n\r\n555-0100\r\n");
  ChildResult result = RunChild(VOXTREL_EXPORT, {"FRIENDS"}, dir.path(), "/dev/full");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, std::string("voxtrel-export: cannot write standard output: ") +
                            std::strerror(ENOSPC) + "\n");
}

// A bad option value is a message naming the option and the value, exit
// status 2, and no device.
TEST(InfoOptions, TheSimulatorNamesABadNumber) {
  for (const auto& [option, value] :
       {std::pair{"--reply-delay", "abc"}, {"--dial-ms", "-5"}, {"--slow-ok", "12x"}}) {
    SCOPED_TRACE(option);
    TempDir dir;
    ChildResult result = RunChild(VOXTREL_MODEM_SIM, {option, value}, dir.path());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, std::string("voxtrel-modem-sim: ") + option +
                              " needs a whole number, not \"" + value + "\"\n");
  }
}

TEST(InfoOptions, HelpNamesTheFilesAndTheKeys) {
  TempDir dir;
  const std::string help = RunChild(VOXTREL_BINARY, {"--help"}, dir.path()).out;
  for (const char* word :
       {"vxtr.cnf", "NAME.lst", "NAME.log", "NAME.old", "LCK..", "VOXTREL_COM", "VOXTREL_DIR",
        "NO_COLOR", "TERM", "LANG", "F1", "F5", "Esc", "Enter", "/H"}) {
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
  EXPECT_EQ(terminal.TextAt({1, 1}, static_cast<int>(expected.size())), expected);
  EXPECT_FALSE(terminal.AltScreen());
  EXPECT_EQ(terminal.Modes(), modes);
  EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
}  // namespace vox::test
