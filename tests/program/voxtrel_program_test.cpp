// The built program as a user runs it: in a terminal (a pseudo-terminal read
// back by a terminal emulator), in a directory of its own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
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

// Every cell of the first screen in its own colours, as the terminal shows
// it: the background's shade and the banner's blocks white on grey, the
// banner's shadow black on black, the list window's shadow grey on black,
// whatever the cell beside them has.
TEST(VoxtrelProgram, EveryCellOfTheFirstScreenHasItsOwnColours) {
  ProgramRun run;
  run.dir.Write("vxtr.cnf", SettingsFileBytes());
  run.dir.Write("vxtr.lst", ListFile(30));
  run.Start();
  ASSERT_TRUE(run.ShowsMainScreen());
  run.terminal.PumpFor(50);
  struct Colours {
    int fg, bg;
    bool operator==(const Colours&) const = default;
  };
  auto colours = [&](int row, int col) {
    const VTermScreenCell cell = run.terminal.CellAt(row, col);
    auto index = [](const VTermColor& c) {
      return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1;
    };
    return Colours{index(cell.fg), index(cell.bg)};
  };
  constexpr Colours kWhiteOnGrey{15, 7}, kBlackOnBlack{0, 0}, kGreyOnBlack{7, 0};
  int blocks = 0;
  for (int row = 1; row <= 8; ++row)
    for (int col = 1; col <= 80; ++col) {
      const std::string text = run.terminal.TextAt({row, col}, 1);
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col) + " " + text);
      ASSERT_TRUE(text == "\u2591" || text == "\u2588" || text == " ");
      blocks += text == "\u2588";
      EXPECT_EQ(colours(row, col), text == " " ? kBlackOnBlack : kWhiteOnGrey);
    }
  EXPECT_GT(blocks, 100);
  // The list window (rows 9 to 22, columns 2 to 41) and its shadow.
  for (int row = 10; row <= 23; ++row)
    for (int col = row == 23 ? 4 : 42; col <= 43; ++col) {
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
      EXPECT_EQ(colours(row, col), kGreyOnBlack);
    }
}

// What a terminal shows of a cell, in the colours of eight-colour terminals
// too: a bright foreground there is bold.
struct ShownCell {
  std::string text;
  int fg = -1, bg = -1;
  bool bright = false, blink = false, reverse = false;
  bool operator==(const ShownCell&) const = default;
};

std::vector<ShownCell> ShownCells(const PtyTerminal& terminal) {
  std::vector<ShownCell> cells;
  auto index = [](const VTermColor& c) { return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1; };
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const VTermScreenCell cell = terminal.CellAt(row, col);
      const int fg = index(cell.fg), bg = index(cell.bg);
      cells.push_back({terminal.TextAt({row, col}, 1), fg < 0 ? -1 : fg % 8, bg < 0 ? -1 : bg % 8,
                       fg >= 8 || cell.attrs.bold, cell.attrs.blink != 0, cell.attrs.reverse != 0});
    }
  return cells;
}

std::string Describe(const std::vector<ShownCell>& cells, size_t i) {
  const ShownCell& c = cells[i];
  return std::to_string(i / 80 + 1) + "," + std::to_string(i % 80 + 1) + " '" + c.text + "' fg " +
         std::to_string(c.fg) + " bg " + std::to_string(c.bg) + (c.bright ? " bright" : "") +
         (c.blink ? " blink" : "") + (c.reverse ? " reverse" : "");
}

// The bytes each terminal gets, however few, show the same screen: the first
// one and the one drawn again after the window shrank and grew back.
TEST(VoxtrelProgram, EachTerminalsBytesShowTheSameCells) {
  struct Case {
    const char* term;
    const char* answer;  // to the device attributes queries; "" none
    std::map<std::string, std::string> env;
  };
  const Case cases[] = {
      {"xterm-256color", "\x1b[>41;388;0c\x1b[?64;1;2;6;9;15;18;21;22c", {}},
      {"xterm-256color", "", {}},
      {"tmux-256color", "\x1b[>84;0;0c", {{"TMUX", "/tmp/tmux-0/default,1,0"}}},
      {"screen", "", {{"STY", "1.pts-0.host"}}},
      // Not the console, so no mouse server: ncurses would load gpm's
      // library, which keeps a few bytes it never frees.
      {"linux", "", {{"NCURSES_GPM_TERMS", "none"}}},
  };
  std::optional<std::vector<ShownCell>> reference;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + (*c.answer ? " answering" : ""));
    ProgramRun run;
    run.environment["TERM"] = c.term;
    run.environment.insert(c.env.begin(), c.env.end());
    run.terminal.AnswerIdentityWith(c.answer);
    run.dir.Write("vxtr.cnf", SettingsFileBytes());
    run.dir.Write("vxtr.lst", ListFile(30));
    run.Start();
    ASSERT_TRUE(run.ShowsMainScreen());
    run.terminal.PumpFor(100);
    std::vector<ShownCell> first = ShownCells(run.terminal);
    run.terminal.Resize(24, 80);
    run.terminal.PumpFor(100);
    run.terminal.Resize(25, 80);
    ASSERT_TRUE(run.ShowsMainScreen());
    run.terminal.PumpFor(100);
    std::vector<ShownCell> redrawn = ShownCells(run.terminal);
    if (!reference) reference = first;
    for (const auto* cells : {&first, &redrawn})
      for (size_t i = 0; i < cells->size(); ++i)
        ASSERT_EQ((*cells)[i], (*reference)[i])
            << Describe(*cells, i) << " instead of " << Describe(*reference, i)
            << (cells == &first ? " (first screen)" : " (after the resize)");
    run.terminal.Send(kEsc);
    EXPECT_TRUE(run.terminal.WaitForEnd());
  }
}

std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A row of capture-pane -e without its colour sequences: the line-drawing
// set, between shift out and shift in (which carry over to the next row),
// as the single lines it shows.
std::string Glyphs(const std::string& row, bool& lineDrawing) {
  const std::map<char, std::string> lines = {{'q', "\u2500"}, {'x', "\u2502"}, {'l', "\u250c"},
                                             {'k', "\u2510"}, {'m', "\u2514"}, {'j', "\u2518"},
                                             {'t', "\u251c"}, {'u', "\u2524"}, {'w', "\u252c"},
                                             {'v', "\u2534"}, {'n', "\u253c"}};
  std::string text;
  for (size_t i = 0; i < row.size(); ++i) {
    if (row[i] == '\x0e' || row[i] == '\x0f') {
      lineDrawing = row[i] == '\x0e';
    } else if (row[i] == '\x1b') {
      i = row.find_first_of("ABCDHJKm", i + 2);
      if (i == std::string::npos) break;
    } else if (auto line = lines.find(row[i]); lineDrawing && line != lines.end()) {
      text += line->second;
    } else {
      text += row[i];
    }
  }
  return WithoutTrailingBlanks(text);
}

// A real tmux server of the test's own, on a socket in a private folder.
class TmuxServer {
 public:
  explicit TmuxServer(const TempDir& dir) : socket_((dir / "tmux.socket").string()) {
    dir.Write("tmux.conf", "set -g default-terminal tmux-256color\nset -g status off\n");
    config_ = (dir / "tmux.conf").string();
  }
  ~TmuxServer() { Run("kill-server"); }
  // A tmux command; its exit status.
  int Run(const std::string& arguments) const {
    const std::string command =
        "tmux -S '" + socket_ + "' -f '" + config_ + "' " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
  }
  // The window's rows as tmux holds them, each without its trailing blanks,
  // the cells of the line-drawing set as the glyphs tmux shows for them.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    const std::string command = "tmux -S '" + socket_ + "' capture-pane -p -e 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return rows;
    std::string text;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, got);
    ::pclose(pipe);
    bool lineDrawing = false;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
      rows.push_back(Glyphs(text.substr(start, end - start), lineDrawing));
    return rows;
  }

 private:
  std::string socket_, config_;
};

// Inside a real tmux, which takes the repeats of single bytes and the clear
// in colour the program sends it there, the window holds the same screen as
// a terminal that gets every cell: the first one and the one after a resize.
// Also where the program does not know it runs in tmux (TMUX unset, an
// xterm's TERM) and asks the terminal, which answers as tmux does.
TEST(VoxtrelProgram, InsideARealTmuxTheWindowHoldsTheSameScreen) {
  ASSERT_EQ(std::system("tmux -V >/dev/null 2>&1"), 0) << "tmux is not installed";
  ProgramRun reference;
  reference.dir.Write("vxtr.cnf", SettingsFileBytes());
  reference.dir.Write("vxtr.lst", ListFile(30));
  reference.Start();
  ASSERT_TRUE(reference.ShowsMainScreen());
  reference.terminal.PumpFor(100);
  std::vector<std::string> expected;
  for (int row = 1; row <= 25; ++row)
    expected.push_back(WithoutTrailingBlanks(reference.terminal.TextAt({row, 1}, 80)));
  reference.terminal.Send(kEsc);
  EXPECT_TRUE(reference.terminal.WaitForEnd());

  const struct {
    const char* what;
    const char* command;
  } cases[] = {
      {"known to be tmux", "exec '" VOXTREL_BINARY "'"},
      {"asking the terminal", "unset TMUX; TERM=xterm-256color exec '" VOXTREL_BINARY "'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("vxtr.cnf", SettingsFileBytes());
    dir.Write("vxtr.lst", ListFile(30));
    TmuxServer tmux(dir);
    ASSERT_EQ(
        tmux.Run("new-session -d -x 80 -y 25 -c '" + dir.path().string() +
                 "' -e LANG=C.UTF-8 -e LC_ALL= -e VOXTREL_COM1= -- sh -c \"" + c.command + "\""),
        0);
    auto showsExpected = [&] {
      for (int attempt = 0; attempt < 250; ++attempt) {
        if (tmux.Rows() == expected) return true;
        ::usleep(20000);  // tmux works apart from the test; its pane is polled
      }
      return false;
    };
    auto describe = [&] {
      std::string text;
      for (const std::string& row : tmux.Rows()) text += row + "\n";
      return text;
    };
    EXPECT_TRUE(showsExpected()) << describe();
    ASSERT_EQ(tmux.Run("resize-window -x 80 -y 24"), 0);
    ASSERT_EQ(tmux.Run("resize-window -x 80 -y 25"), 0);
    EXPECT_TRUE(showsExpected()) << "after the resize:\n" << describe();
  }
}

}  // namespace
}  // namespace vox::test
