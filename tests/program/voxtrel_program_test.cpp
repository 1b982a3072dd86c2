// The built program as a user runs it: in a terminal (a pseudo-terminal read
// back by a terminal emulator), in a directory of its own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/pty_terminal.h"
#include "support/settings_file_bytes.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

const std::map<std::string, std::string> kEnvironment = {
    {"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"VOXTREL_COM1", ""}};

constexpr const char* kF1 = "\x1bOP";
constexpr const char* kEsc = "\x1b";

// One run of the program in a fresh directory.
class ProgramRun {
 public:
  // Starts the program in dir; its standard error goes to the file
  // "stderr" there rather than to the terminal.
  // fileSizeLimit: the largest file the program may write (RLIMIT_FSIZE).
  void Start(rlim_t fileSizeLimit = RLIM_INFINITY) {
    modes = terminal.Modes();
    const std::string workDir = dir.path().string();
    const std::string errors = (dir / "stderr").string();
    terminal.Start(environment, [workDir, errors, fileSizeLimit](int) {
      int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0 || ::chdir(workDir.c_str()) != 0) return 126;
      rlimit limit{fileSizeLimit, fileSizeLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 125;
      ::dup2(fd, STDERR_FILENO);
      ::execl(VOXTREL_BINARY, "voxtrel", static_cast<char*>(nullptr));
      return 127;
    });
  }
  bool Shows(int row, int col, const std::string& text) {
    return terminal.PumpUntil([&] {
      return terminal.TextAt({row, col}, static_cast<int>(text.size())) == text;
    });
  }
  bool ShowsMainScreen() { return Shows(18, 57, "Version 3.00"); }
  // The terminal is as it was before the program started.
  void ExpectTerminalGivenBack() {
    EXPECT_EQ(terminal.Modes(), modes);
    EXPECT_FALSE(terminal.AltScreen());
    EXPECT_TRUE(terminal.CursorVisible());
  }

  TempDir dir;
  PtyTerminal terminal;
  std::string modes;  // the terminal's before the start
  std::map<std::string, std::string> environment = kEnvironment;
};

TEST(VoxtrelProgram, AFirstStartConfiguresThenShowsTheListAndEscGivesTheTerminalBack) {
  ProgramRun run;
  TempDir& dir = run.dir;
  PtyTerminal& terminal = run.terminal;
  run.Start();
  ASSERT_TRUE(run.Shows(3, 15, "What COM port does your modem use?"))
      << terminal.TextAt({3, 1}, 80);
  EXPECT_FALSE(std::filesystem::exists(dir / "vxtr.cnf"));
  EXPECT_TRUE(terminal.AltScreen());

  terminal.Send(kF1);
  ASSERT_TRUE(run.ShowsMainScreen()) << terminal.TextAt({18, 1}, 80);
  EXPECT_EQ(dir.Read("vxtr.cnf").substr(0, 9), "1\r\n2400\r\n");

  terminal.Send(kEsc);
  auto end = terminal.WaitForEnd();
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->code, 0);
  run.ExpectTerminalGivenBack();
  EXPECT_EQ(dir.Read("stderr"), "");
}

// VOXTREL_DIR: the program works in the folder it names, wherever it was
// started; its settings are read from there.
TEST(VoxtrelProgram, VoxtrelDirIsTheFolderItWorksIn) {
  ProgramRun run;
  TempDir phone;
  phone.Write("vxtr.cnf", SettingsFileBytes());
  run.environment["VOXTREL_DIR"] = phone.path().string();
  run.Start();
  ASSERT_TRUE(run.ShowsMainScreen()) << run.terminal.TextAt({3, 1}, 80);  // no configure dialog
  run.terminal.Send(kEsc);
  auto end = run.terminal.WaitForEnd();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->code, 0);
  EXPECT_EQ(run.dir.AllNames(), std::vector<std::string>{"stderr"});
  EXPECT_EQ(run.dir.Read("stderr"), "");
}

// A folder that is not there or cannot be entered: a clear message, status
// 1, the terminal untouched and nothing written anywhere.
TEST(VoxtrelProgram, AVoxtrelDirThatCannotBeEnteredEndsAtOnceWritingNothing) {
  TempDir elsewhere;
  elsewhere.Write("vxtr.lst", "");
  struct Case {
    std::string folder;
    std::string reason;
  };
  const Case cases[] = {{(elsewhere / "missing").string(), "No such file or directory"},
                        {(elsewhere / "vxtr.lst").string(), "Not a directory"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    ProgramRun run;
    run.environment["VOXTREL_DIR"] = c.folder;
    run.Start();
    auto end = run.terminal.WaitForEnd();
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->exited);
    EXPECT_EQ(end->code, 1);
    EXPECT_EQ(run.dir.Read("stderr"), "voxtrel: cannot work in the folder VOXTREL_DIR names, \"" +
                                          c.folder + "\": " + c.reason + "\n");
    run.ExpectTerminalGivenBack();
    EXPECT_EQ(run.terminal.TextAt({1, 1}, 10), std::string(10, ' '));  // nothing drawn
    EXPECT_EQ(run.dir.AllNames(), std::vector<std::string>{"stderr"});
    EXPECT_EQ(elsewhere.AllNames(), std::vector<std::string>{"vxtr.lst"});
  }
}

// A list file that ends inside its first record cannot be read: the
// missing-files screen ends the run, and its words stay on standard error.
TEST(VoxtrelProgram, AListCutInItsFirstRecordEndsWithTheProblemOnStandardError) {
  ProgramRun run;
  TempDir& dir = run.dir;
  dir.Write("vxtr.cnf", SettingsFileBytes());
  dir.Write("vxtr.lst", "Adams                                0\r\n");
  run.Start();
  auto end = run.terminal.WaitForEnd();
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->code, 1);
  EXPECT_EQ(
      dir.Read("stderr").rfind("voxtrel: PROBLEM!  You are either in the wrong directory,", 0), 0u)
      << dir.Read("stderr");
  run.ExpectTerminalGivenBack();
  EXPECT_EQ(dir.Read("vxtr.lst"), "Adams                                0\r\n");  // left as it was
}

// Settings the user may not read: the copy of the problem screen on
// standard error says which file and the system's reason. Run as an
// ordinary user ("nobody"), since permissions do not bind the superuser.
TEST(VoxtrelProgram, TheProblemOnStandardErrorNamesTheFileAndTheReason) {
  ProgramRun run;
  run.dir.Write("vxtr.cnf", SettingsFileBytes());
  ASSERT_EQ(::chmod((run.dir / "vxtr.cnf").c_str(), 0), 0);
  ASSERT_EQ(::chmod(run.dir.path().c_str(), 0777), 0);
  const std::string workDir = run.dir.path().string();
  const std::string errors = (run.dir / "stderr").string();
  run.terminal.Start(kEnvironment, [workDir, errors](int) {
    int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::chdir(workDir.c_str()) != 0) return 126;
    ::dup2(fd, STDERR_FILENO);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 125;
    ::execl(VOXTREL_BINARY, "voxtrel", static_cast<char*>(nullptr));
    return 127;
  });
  auto end = run.terminal.WaitForEnd();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->code, 1);
  const std::string told = run.dir.Read("stderr");
  EXPECT_EQ(told.rfind("voxtrel: PROBLEM!", 0), 0u) << told;
  EXPECT_NE(told.find("(vxtr.cnf: Permission denied)"), std::string::npos) << told;
}

// Started from the menu as the desktop entry does: an 80 x 24 window is
// asked to grow to 80 x 25 (here the terminal does as asked), and the
// program works in its data folder, made for the owner only; nothing lands
// in the home folder, and Esc ends it at once.
TEST(VoxtrelProgram, FromTheMenuTheWindowIsAskedToGrowAndTheDataFolderIsUsed) {
  TempDir home;
  PtyTerminal terminal(24, 80);
  auto env = kEnvironment;
  env["HOME"] = home.path().string();
  env["XDG_DATA_HOME"] = "";
  env["VOXTREL_DIR"] = "";
  terminal.Start(env, [](int) {
    ::execl(VOXTREL_BINARY, "voxtrel", "--menu", static_cast<char*>(nullptr));
    return 127;
  });
  ASSERT_TRUE(terminal.PumpUntil(
      [&] { return terminal.OutputFrom(0).find("\x1b[8;25;80t") != std::string::npos; }));
  terminal.Resize(25, 80);
  ASSERT_TRUE(terminal.PumpUntil([&] {
    return terminal.TextAt({3, 15}, 34) == "What COM port does your modem use?";
  })) << terminal.TextAt({1, 1}, 80);
  terminal.Send(kF1);  // the settings saved, in the data folder
  ASSERT_TRUE(terminal.PumpUntil([&] { return terminal.TextAt({18, 57}, 12) == "Version 3.00"; }));
  const std::filesystem::path data = home.path() / ".local" / "share" / "voxtrel";
  EXPECT_TRUE(std::filesystem::exists(data / "vxtr.cnf"));
  EXPECT_EQ(std::filesystem::status(data).permissions(), std::filesystem::perms::owner_all);
  EXPECT_EQ(home.AllNames(), std::vector<std::string>{".local"});
  terminal.Send(kEsc);
  auto end = terminal.WaitForEnd();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->code, 0);
}

// Started from the menu, a message the program ends with stays on the
// terminal until a key is pressed; started otherwise it does not wait.
TEST(VoxtrelProgram, FromTheMenuTheLastMessageWaitsForAKey) {
  TempDir elsewhere;
  const std::string missing = (elsewhere / "missing").string();
  for (bool fromMenu : {true, false}) {
    SCOPED_TRACE(fromMenu ? "from the menu" : "from a shell");
    PtyTerminal terminal;
    auto env = kEnvironment;
    env["VOXTREL_DIR"] = missing;
    terminal.Start(env, [fromMenu](int) {
      ::execl(VOXTREL_BINARY, "voxtrel", fromMenu ? "--menu" : "VXTR", static_cast<char*>(nullptr));
      return 127;
    });
    ASSERT_TRUE(terminal.PumpUntil([&] {
      return terminal.TextAt({1, 1}, 80).find("voxtrel: cannot work in the folder") == 0;
    })) << terminal.TextAt({1, 1}, 80);
    if (fromMenu) {
      ASSERT_TRUE(terminal.PumpUntil([&] {
        for (int row = 2; row <= 4; ++row)
          if (terminal.TextAt({row, 1}, 33) == "Press a key to close this window.") return true;
        return false;
      }));
      terminal.PumpFor(200);
      EXPECT_FALSE(terminal.WaitForEnd(0));
      terminal.Send("x");
    }
    auto end = terminal.WaitForEnd();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->code, 1);
  }
}

// A stop signal while the program waits ends it at once, through its own
// way out: the terminal comes back and the status tells the signal.
TEST(VoxtrelProgram, AStopSignalAtTheMainScreenEndsTheRunWithTheSignalsStatus) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    ProgramRun run;
    run.dir.Write("vxtr.cnf", SettingsFileBytes());
    run.Start();
    ASSERT_TRUE(run.ShowsMainScreen());
    run.terminal.Signal(sig);
    auto end = run.terminal.WaitForEnd();
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->exited);
    EXPECT_EQ(end->code, 128 + sig);
    run.ExpectTerminalGivenBack();
  }
}

// Stopped (Ctrl-Z, SIGTSTP) and continued ("fg", SIGCONT): curses draws
// its own empty screen on the way back, so the program draws all of its own
// again, not only what changes later.
TEST(VoxtrelProgram, AfterAStopAndContinueTheWholeScreenIsDrawnAgain) {
  ProgramRun run;
  run.dir.Write("vxtr.cnf", SettingsFileBytes());
  run.Start();
  ASSERT_TRUE(run.ShowsMainScreen());
  run.terminal.Signal(SIGTSTP);
  run.terminal.PumpFor(300);
  run.terminal.Signal(SIGCONT);
  EXPECT_TRUE(run.ShowsMainScreen()) << run.terminal.TextAt({18, 1}, 80);
  EXPECT_TRUE(run.Shows(10, 6, "ENTER=dial")) << run.terminal.TextAt({10, 1}, 80);
  run.terminal.Send(kEsc);
  ASSERT_TRUE(run.terminal.WaitForEnd());
}

// A save past the file-size limit (as on a full disk or over quota): the
// write fails instead of SIGXFSZ killing the program half-way, the save
// takes its failed-save path (the missing-files screen ends the run) and the
// old settings file stays byte for byte, with no scratch file left.
TEST(VoxtrelProgram, ASavePastTheFileSizeLimitFailsCleanlyAndKeepsTheOldFile) {
  ProgramRun run;
  const std::string settings = SettingsFileBytes();
  run.dir.Write("vxtr.cnf", settings);
  // The old file is larger than the limit; the limit stops only new writes.
  run.Start(settings.size() - 20);
  ASSERT_TRUE(run.ShowsMainScreen());
  run.terminal.Send("\x1b[19~");  // F8 flips keypad tones and saves the settings
  auto end = run.terminal.WaitForEnd();
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->code, 1);
  EXPECT_EQ(run.dir.Read("stderr").rfind("voxtrel: PROBLEM!  You are either in the wrong", 0), 0u)
      << run.dir.Read("stderr");
  run.ExpectTerminalGivenBack();
  EXPECT_EQ(run.dir.Read("vxtr.cnf"), settings);
  EXPECT_EQ(run.dir.Names(), (std::vector<std::string>{"stderr", "vxtr.cnf"}));
}

// A list of count entries named "Entry 01 Lastname" on (names of half the
// column, as most are), with notes "Note for entry 01" on.
std::string ListFile(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    bytes += (std::string("Entry ") + number + " Lastname").append(19, ' ') + " 0\r\n";
    bytes += (std::string("Note for entry ") + number).append(43, ' ') + "\r\n";
    bytes += std::string("555-01").append(number).append(52, ' ') + "\r\n";
  }
  return bytes;
}

bool SameLook(const VTermScreenCell& a, const VTermScreenCell& b) {
  return vterm_color_is_equal(&a.fg, &b.fg) && vterm_color_is_equal(&a.bg, &b.bg) &&
         a.attrs.bold == b.attrs.bold && a.attrs.blink == b.attrs.blink;
}

// Moving the bar one row down repaints the row it leaves, the row it comes
// to and the status row's changed field, and nothing else: at most 110 bytes.
// Each change of colours is one sequence, and the colours are not reset
// after the update.
TEST(VoxtrelProgram, ABarMoveSendsOnlyTheTwoRowsAndTheStatusField) {
  constexpr int kFirstListRow = 12;
  constexpr int kNameCol = 4;
  ProgramRun run;
  PtyTerminal& terminal = run.terminal;
  run.dir.Write("vxtr.cnf", SettingsFileBytes());
  run.dir.Write("vxtr.lst", ListFile(30));
  run.Start();
  ASSERT_TRUE(run.Shows(kFirstListRow + 1, kNameCol, "Entry 02"));
  ASSERT_TRUE(run.Shows(25, 1, "Note for entry 01"));
  const VTermScreenCell bar = terminal.CellAt(kFirstListRow, kNameCol);
  const VTermScreenCell plain = terminal.CellAt(kFirstListRow + 1, kNameCol);
  ASSERT_FALSE(SameLook(bar, plain));
  const size_t before = terminal.BytesShown();

  terminal.Send("\x1bOB");  // Down
  ASSERT_TRUE(run.Shows(25, 1, "Note for entry 02"));
  ASSERT_TRUE(terminal.PumpUntil(
      [&] { return SameLook(terminal.CellAt(kFirstListRow + 1, kNameCol), bar); }));
  EXPECT_TRUE(SameLook(terminal.CellAt(kFirstListRow, kNameCol), plain));
  EXPECT_EQ(terminal.TextAt({kFirstListRow, kNameCol}, 8), "Entry 01");
  EXPECT_EQ(terminal.TextAt({kFirstListRow + 1, kNameCol}, 8), "Entry 02");
  const std::string update = terminal.OutputFrom(before);
  EXPECT_LE(update.size(), 110u);
  for (const char* reset : {"\x1b[m", "\x1b[0m", "\x1b[39;49m", "\x1b(B"})
    EXPECT_EQ(update.find(reset), std::string::npos) << reset;
  EXPECT_FALSE(std::regex_search(update, std::regex("\x1b\\[[0-9;]*m\x1b\\[[0-9;]*m")))
      << "two colour sequences in a row";
}

}  // namespace
}  // namespace vox::test
