// The real terminal backend run in a pseudo-terminal, read back through a
// terminal emulator: what a user's terminal would show and send.

#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process/stop_requested.h"
#include "platform/text/cp437.h"
#include "support/pty_terminal.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

std::string Describe(const KeyEvent& key) {
  std::ostringstream text;
  text << "key " << static_cast<int>(key.kind) << " " << static_cast<int>(key.code) << " "
       << key.row << " " << key.col;
  return text.str();
}

// The cells the display tests look at, on row 2.
struct SampleCell {
  uint8_t ch;
  uint8_t attr;
};
constexpr SampleCell kSamples[] = {{16, 31}, {176, 79}, {205, 127}, {'A', 0xCE}, {'B', 0x07}};

constexpr int kAllBytesRow = 10;  // rows 10 to 13 hold the 256 bytes in order
constexpr int kShadeRow = 6;      // a run of the shade glyph, three bytes in UTF-8
constexpr int kShadeRun = 40;
constexpr int kRedrawnShadeRow = 20;

void DrawSamples(TextScreen& screen) {
  screen.Clear(0x07);
  int col = 1;
  for (const SampleCell& sample : kSamples) screen.Put(2, col++, sample.ch, sample.attr);
  for (int byte = 0; byte < 256; ++byte)
    screen.Put(kAllBytesRow + byte / 64, 1 + byte % 64, static_cast<uint8_t>(byte), 0x1F);
  screen.PutText(25, 71, "bottom end", 0x1E);
  screen.Fill({kShadeRow, 1, kShadeRun, 1}, 176, 0x1F);
  // A letter of the banner between two cells of its shadow.
  screen.Put(kShadeRow + 1, 1, ' ', 0x00);
  screen.Fill({kShadeRow + 1, 2, 2, 1}, 219, 0x7F);
  screen.Put(kShadeRow + 1, 4, ' ', 0x00);
  screen.SetCursor(2, 10);
}

// Opens the terminal, draws the samples and reports each key it reads.
// Keys with jobs: "q" ends, "c" crashes, "a" aborts, "m" starts the mouse,
// "r" draws a second run of the shade glyph.
// A stop signal ends it as it ends the program: the session is closed on the
// way out and the status tells the signal.
int RunSample(int reportFd);
int SampleProgram(int reportFd) {
  try {
    return RunSample(reportFd);
  } catch (const StopRequested& stop) {
    return ExitStatusForStop(stop.signal);
  }
}

int RunSample(int reportFd) {
  auto session = TerminalSession::Open();
  Devices& devices = session->devices();
  DrawSamples(devices.screen);
  // A wait with a deadline comes back by itself, having drawn the screen.
  devices.waiter.Wait(devices.clock.NowMs() + 20);
  Report(reportFd, "ready");
  for (;;) {
    devices.waiter.Wait(std::nullopt);
    while (auto key = devices.keyboard.ReadKey()) {
      if (key->IsPlain('q')) return 0;
      if (key->IsPlain('c')) raise(SIGSEGV);
      if (key->IsPlain('a')) std::abort();
      if (key->IsPlain('r')) {
        devices.screen.Fill({kRedrawnShadeRow, 1, kShadeRun, 1}, 176, 0x1F);
        devices.waiter.Wait(devices.clock.NowMs() + 20);
        Report(reportFd, "redrawn");
        continue;
      }
      if (key->IsPlain('m')) {
        Report(reportFd, devices.pointer.Start() ? "mouse on" : "mouse off");
        // A change on the screen, so that the next update sends the
        // terminal what curses holds back (the mouse switched on).
        devices.screen.Put(1, 1, 'M', 0x07);
        continue;
      }
      Report(reportFd, Describe(*key));
    }
  }
}

// A terminal description with 16 colours, made here so the test needs no
// extra terminfo package.
std::string SixteenColourTerminfo() {
  auto dir =
      std::filesystem::temp_directory_path() / ("voxtrel-terminfo-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto source = dir / "vox16.src";
  std::ofstream(source) << "vox-16color|sixteen colour terminal,\n"
                        << "\tcolors#16, pairs#256, use=xterm-256color,\n";
  std::string command = "tic -o " + dir.string() + " " + source.string() + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return "";
  return dir.string();
}

std::map<std::string, std::string> Environment(const std::string& term) {
  return {{"TERM", term}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"TERMINFO", ""}};
}

class TerminalSessionTest : public ::testing::Test {
 protected:
  void StartSample(const std::map<std::string, std::string>& env) {
    terminal.Start(env, SampleProgram);
    auto ready = terminal.NextReport();
    ASSERT_EQ(ready, "ready");
    terminal.PumpFor(50);
  }
  void StartSample(const std::string& term = "xterm-256color") { StartSample(Environment(term)); }

  // The next key the program read.
  std::optional<KeyEvent> NextKey() {
    auto line = terminal.NextReport();
    if (!line) return std::nullopt;
    std::istringstream fields(*line);
    std::string word;
    int kind = 0, code = 0;
    KeyEvent key;
    fields >> word >> kind >> code >> key.row >> key.col;
    if (word != "key") return std::nullopt;
    key.kind = static_cast<KeyEvent::Kind>(kind);
    key.code = static_cast<uint8_t>(code);
    return key;
  }

  PtyTerminal terminal;
};

int Index(const VTermColor& colour) {
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}

TEST_F(TerminalSessionTest, ShowsCodePage437Glyphs) {
  StartSample();
  EXPECT_EQ(terminal.TextAt({2, 1}, 5), "\u25BA\u2591\u2550AB");
  EXPECT_EQ(terminal.TextAt({25, 71}, 10), "bottom end");  // the last cell too
  EXPECT_TRUE(terminal.AltScreen());
  for (int byte = 0; byte < 256; ++byte) {
    VTermScreenCell cell = terminal.CellAt(kAllBytesRow + byte / 64, 1 + byte % 64);
    char32_t shown = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    EXPECT_EQ(shown, Cp437Glyph(static_cast<uint8_t>(byte))) << "byte " << byte;
    EXPECT_EQ(cell.width, 1) << "byte " << byte;
  }
}

// A locale made here (the machine may have none but C and C.UTF-8), found
// through LOCPATH.
std::string MakeLocale(const std::filesystem::path& dir, const std::string& charset) {
  const std::string name = "en_US." + charset;
  const std::string command =
      "localedef -i en_US -f " + charset + " " + (dir / name).string() + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 ? name : "";
}

// Not UTF-8: only what the locale's character set has is written. In the C
// locale ASCII and the terminal's line drawing; in ISO-8859-1 its own
// letters too. A block neither has is a blank in reverse video, so the
// logo's letters stay whole.
TEST_F(TerminalSessionTest, ALocaleThatIsNotUtf8GetsOnlyWhatItsCharacterSetHas) {
  test::TempDir locales;
  const std::string latin1 = MakeLocale(locales.path(), "ISO-8859-1");
  ASSERT_FALSE(latin1.empty()) << "localedef could not make an ISO-8859-1 locale";
  struct Case {
    const char* locale;
    std::string row2;                       // as the emulator shows it (line drawing as Unicode)
    std::string written;                    // bytes the output must hold
    std::vector<std::string> neverWritten;  // sequences it must not
  };
  const Case cases[] = {
      {"C", ">\u2592\u2500AB", "", {}},
      // é and £ in the set's own bytes, never as UTF-8; nor a UTF-8 box glyph
      {latin1.c_str(), "", "\xE9\xA3", {"\xC3\xA9", "\xC2\xA3", "\xE2\x95", "\xE2\x96"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    PtyTerminal pty;
    auto env = Environment("xterm-256color");
    env["LANG"] = "";
    env["LC_ALL"] = c.locale;
    env["LOCPATH"] = locales.path().string();
    pty.Start(env, SampleProgram);
    ASSERT_EQ(pty.NextReport(), "ready");
    pty.PumpFor(50);
    const std::string output = pty.OutputFrom(0);
    if (!c.row2.empty()) {
      EXPECT_EQ(pty.TextAt({2, 1}, 5), c.row2);
      for (unsigned char byte : output) EXPECT_LT(byte, 0x80);
    }
    for (char byte : c.written) EXPECT_NE(output.find(byte), std::string::npos) << int(byte);
    for (const std::string& bytes : c.neverWritten)
      EXPECT_EQ(output.find(bytes), std::string::npos);
    // The logo's full blocks: blanks in reverse video, the block's colour.
    for (int col : {2, 3}) {
      VTermScreenCell block = pty.CellAt(kShadeRow + 1, col);
      EXPECT_TRUE(block.chars[0] == 0 || block.chars[0] == ' ');
      EXPECT_TRUE(block.attrs.reverse);
    }
    pty.Send("q");
    EXPECT_TRUE(pty.WaitForEnd());
  }
}

// A terminal without colours whose sequences carry padding delays (vt100):
// the screen comes out whole, light backgrounds in reverse, highlights
// underlined, and the delays are not sent as text.
TEST_F(TerminalSessionTest, AMonochromeTerminalWithPaddingShowsTheWholeScreen) {
  StartSample("vt100");
  EXPECT_EQ(terminal.TextAt({2, 1}, 5), "\u25BA\u2591\u2550AB");
  EXPECT_EQ(terminal.TextAt({25, 71}, 10), "bottom end");
  EXPECT_FALSE(terminal.CellAt(2, 1).attrs.reverse);   // white on blue
  EXPECT_TRUE(terminal.CellAt(2, 3).attrs.reverse);    // white on grey
  EXPECT_TRUE(terminal.CellAt(2, 4).attrs.underline);  // yellow on red
  EXPECT_FALSE(terminal.CellAt(2, 5).attrs.reverse);   // grey on black
  EXPECT_EQ(terminal.OutputFrom(0).find("$<"), std::string::npos);
}

struct ColourCase {
  const char* term;
  uint8_t attr;
  int fg, bg;
  bool bold, blink;
};

TEST_F(TerminalSessionTest, ShowsDosColoursAsTerminalColours) {
  std::string terminfo16 = SixteenColourTerminfo();
  const ColourCase cases[] = {
      {"xterm-256color", 31, 15, 4, false, false},
      {"xterm-256color", 79, 15, 1, false, false},
      {"xterm-256color", 127, 15, 7, false, false},
      {"xterm-256color", 0xCE, 11, 1, false, true},
      {"xterm-256color", 0x07, 7, 0, false, false},
      {"vox-16color", 31, 15, 4, false, false},
      {"vox-16color", 0xCE, 11, 1, false, true},
      {"xterm", 31, 7, 4, true, false},
      {"xterm", 79, 7, 1, true, false},
      {"xterm", 127, 7, 7, true, false},
      {"xterm", 0xCE, 3, 1, true, true},
  };
  for (const char* term : {"xterm-256color", "vox-16color", "xterm"}) {
    auto env = Environment(term);
    if (std::string(term) == "vox-16color") {
      if (terminfo16.empty()) continue;  // no tic here
      env["TERMINFO"] = terminfo16;
    }
    PtyTerminal screen;
    screen.Start(env, SampleProgram);
    ASSERT_EQ(screen.NextReport(), "ready") << term;
    screen.PumpFor(50);
    for (const ColourCase& c : cases) {
      if (std::string(c.term) != term) continue;
      int col = 1;
      while (kSamples[col - 1].attr != c.attr) ++col;
      VTermScreenCell cell = screen.CellAt(2, col);
      SCOPED_TRACE(std::string(term) + " attribute " + std::to_string(c.attr));
      EXPECT_EQ(Index(cell.fg), c.fg);
      EXPECT_EQ(Index(cell.bg), c.bg);
      EXPECT_EQ(cell.attrs.bold, c.bold);
      EXPECT_EQ(cell.attrs.blink, c.blink);
    }
    screen.Send("q");
    auto end = screen.WaitForEnd();
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->exited && end->code == 0);
  }
  if (!terminfo16.empty()) std::filesystem::remove_all(terminfo16);
}

TEST_F(TerminalSessionTest, DeliversPcKeys) {
  StartSample();
  struct KeyCase {
    const char* bytes;
    KeyEvent key;
  };
  const KeyCase cases[] = {
      {"\x1bOP", KeyEvent::Extended(scan::FKey(1))},
      {"\x1bOS", KeyEvent::Extended(scan::FKey(4))},
      {"\x1b[15~", KeyEvent::Extended(63)},  // F5
      {"\x1b[21~", KeyEvent::Extended(scan::kF10)},
      {"\x1bOA", KeyEvent::Extended(scan::kUp)},
      {"\x1bOB", KeyEvent::Extended(scan::kDown)},
      {"\x1bOD", KeyEvent::Extended(scan::kLeft)},
      {"\x1bOC", KeyEvent::Extended(scan::kRight)},
      {"\x1b[5~", KeyEvent::Extended(scan::kPgUp)},
      {"\x1b[6~", KeyEvent::Extended(scan::kPgDn)},
      {"\x1bOH", KeyEvent::Extended(scan::kHome)},
      {"\x1bOF", KeyEvent::Extended(scan::kEnd)},
      {"\x1b[2~", KeyEvent::Extended(scan::kIns)},
      {"\x1b[3~", KeyEvent::Extended(scan::kDel)},
      {"\x1b[Z", KeyEvent::Extended(scan::kShiftTab)},
      {"\t", KeyEvent::Plain(ascii::kTab)},
      {"\r", KeyEvent::Plain(ascii::kEnter)},
      {"\x10", KeyEvent::Plain(ascii::kCtrlP)},
      {"\x7f", KeyEvent::Plain(ascii::kBackspace)},
      {"\x03", KeyEvent::Plain(3)},  // Ctrl-C is a key, not a signal
      {"z", KeyEvent::Plain('z')},
      {"\xC3\xA9", KeyEvent::Plain(0x82)},  // é typed in UTF-8
      {"\xE2\x82\xAC"
       "x",
       KeyEvent::Plain('x')},  // € has no PC byte: dropped
      // A byte that begins no UTF-8 character goes alone: the next is read
      {"\xFF"
       "x",
       KeyEvent::Plain('x')},
      {"\xE2"
       "y",
       KeyEvent::Plain('y')},  // a character cut short by the next
      {"\x82"
       "\xC3\xA9",
       KeyEvent::Plain(0x82)},
      // The numeric keypad in application mode, as tmux and xterm send it
      {"\x1bOq", KeyEvent::Plain('1')},
      {"\x1bOp", KeyEvent::Plain('0')},
      {"\x1bOy", KeyEvent::Plain('9')},
      {"\x1bOj", KeyEvent::Plain('*')},
      {"\x1bOm", KeyEvent::Plain('-')},
      {"\x1bOk", KeyEvent::Plain('+')},
      {"\x1bOM", KeyEvent::Plain(ascii::kEnter)},
      // Sequences the terminal description lacks are dropped, not read as Esc
      {"\x1b[99~"
       "x",
       KeyEvent::Plain('x')},
      {"\x1b[1;9W"
       "y",
       KeyEvent::Plain('y')},
      {"\x1bOa"
       "z",
       KeyEvent::Plain('z')},
  };
  for (const KeyCase& c : cases) {
    terminal.Send(c.bytes);
    EXPECT_EQ(NextKey(), c.key) << "sent " << testing::PrintToString(std::string(c.bytes));
  }
}

// Pasted text with one bad byte in it: only that byte is lost.
TEST_F(TerminalSessionTest, OneBadByteInTypedTextCostsOnlyItself) {
  StartSample();
  terminal.Send(
      "b\xFF"
      "defXYZ");
  for (char c : std::string("bdefXYZ"))
    EXPECT_EQ(NextKey(), KeyEvent::Plain(static_cast<uint8_t>(c)));
}

TEST_F(TerminalSessionTest, LoneEscArrivesQuickly) {
  StartSample();
  auto sent = std::chrono::steady_clock::now();
  terminal.Send("\x1b");
  EXPECT_EQ(NextKey(), KeyEvent::Plain(ascii::kEsc));
  // curses would otherwise hold a lone Esc for a whole second
  EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(500));
}

// The shade glyph's run goes out as one glyph and a repeat only where the
// terminal says it is xterm or has shown it repeats such a glyph (libvterm
// does), never inside tmux or screen, whatever answers.
// Nothing waits for the answer: a run drawn after it has come shows it.
TEST_F(TerminalSessionTest, AGlyphOfSeveralBytesIsRepeatedOnlyOnATerminalKnownToDoIt) {
  struct Case {
    const char* what;
    std::string answer;  // to the secondary device attributes; "" libvterm's own
    std::map<std::string, std::string> env;
    bool repeated;
    std::string position = "";  // the cursor's after the probe; "" libvterm's own
  };
  const Case cases[] = {
      {"xterm", "\x1b[>41;388;0c", {}, true},
      {"xterm inside tmux", "\x1b[>41;388;0c", {{"TMUX", "/tmp/tmux-0/default,1,0"}}, false},
      {"xterm inside screen", "\x1b[>41;388;0c", {{"STY", "1.pts-0.host"}}, false},
      {"tmux answering, the repeat left out", "\x1b[>84;0;0c", {}, false, "\x1b[2;2R"},
      {"libvterm, which repeats it", "", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyTerminal pty;
    pty.AnswerIdentityWith(c.answer);
    pty.AnswerPositionWith(c.position);
    auto env = Environment("xterm-256color");
    env.insert(c.env.begin(), c.env.end());
    pty.Start(env, SampleProgram);
    ASSERT_EQ(pty.NextReport(), "ready");
    pty.PumpFor(50);
    const size_t before = pty.BytesShown();
    pty.Send("r");
    ASSERT_EQ(pty.NextReport(), "redrawn");
    pty.PumpFor(20);
    std::string shades;
    for (int i = 0; i < kShadeRun; ++i) shades += "\u2591";
    EXPECT_EQ(pty.TextAt({kShadeRow, 1}, kShadeRun), shades);
    EXPECT_EQ(pty.TextAt({kRedrawnShadeRow, 1}, kShadeRun), shades);
    const bool repeated =
        std::regex_search(pty.OutputFrom(before), std::regex("\u2591\x1b\\[[0-9]+b"));
    EXPECT_EQ(repeated, c.repeated);
    pty.Send("q");
    EXPECT_TRUE(pty.WaitForEnd());
  }
}

// A key typed while the program waits for the terminal to say what it is
// reaches the program all the same.
TEST_F(TerminalSessionTest, AKeyTypedWhileTheTerminalAnswersIsKept) {
  terminal.AnswerIdentityWith("z\x1b[>41;388;0c");
  StartSample();
  EXPECT_EQ(NextKey(), KeyEvent::Plain('z'));
}

// Every cell keeps its own colours, also those that cannot be seen: a full
// block between two shadow cells is on its own grey (fonts that leave a gap
// would show a seam), the black blanks beside it have their own foreground.
TEST_F(TerminalSessionTest, EveryCellKeepsItsOwnColoursBesideAFullBlock) {
  StartSample();
  EXPECT_EQ(terminal.TextAt({kShadeRow + 1, 1}, 4), " \u2588\u2588 ");
  const struct { int col, fg, bg; } cells[] = {{1, 0, 0}, {2, 15, 7}, {3, 15, 7}, {4, 0, 0}};
  for (const auto& cell : cells) {
    SCOPED_TRACE(cell.col);
    EXPECT_EQ(Index(terminal.CellAt(kShadeRow + 1, cell.col).fg), cell.fg);
    EXPECT_EQ(Index(terminal.CellAt(kShadeRow + 1, cell.col).bg), cell.bg);
  }
}

TEST_F(TerminalSessionTest, MouseClicksArriveAsCellEvents) {
  StartSample();
  terminal.Send("m");
  ASSERT_EQ(terminal.NextReport(), "mouse on");
  terminal.Send("\x1b[<0;10;5M\x1b[<0;10;5m");  // press and release at column 10, row 5
  EXPECT_EQ(NextKey(), KeyEvent::Click(5, 10));
  terminal.PumpFor(400);  // past the double-click interval
  terminal.Send("\x1b[<0;3;7M\x1b[<0;3;7m\x1b[<0;3;7M\x1b[<0;3;7m");
  EXPECT_EQ(NextKey(), KeyEvent::DoubleClick(7, 3));
  // In a larger window the screen stands in the middle (here from row 3,
  // column 11): clicks count from its corner, and one beside it is ignored.
  terminal.Resize(30, 100);
  terminal.PumpFor(400);
  terminal.Send("\x1b[<0;5;5M\x1b[<0;5;5m");  // left of the screen
  terminal.PumpFor(400);
  terminal.Send("\x1b[<0;11;3M\x1b[<0;11;3m");
  EXPECT_EQ(NextKey(), KeyEvent::Click(1, 1));
  terminal.PumpFor(400);
  terminal.Send("\x1b[<0;90;27M\x1b[<0;90;27m");  // the screen's last cell
  EXPECT_EQ(NextKey(), KeyEvent::Click(25, 80));
}

TEST_F(TerminalSessionTest, SmallTerminalShowsOneLineUntilBigEnough) {
  auto env = Environment("xterm-256color");
  env["LINES"] = "25";  // exported by a shell, these must not pin the size
  env["COLUMNS"] = "80";
  StartSample(env);
  terminal.Resize(20, 70);
  ASSERT_TRUE(terminal.PumpUntil([&] {
    return terminal.TextAt({1, 1}, 66) ==
           "Voxtrel needs a terminal of at least 80 x 25; this one is 70 x 20.";
  })) << terminal.TextAt({1, 1}, 70);
  EXPECT_EQ(terminal.TextAt({2, 1}, 5), "     ");
  terminal.Resize(25, 80);
  EXPECT_TRUE(terminal.PumpUntil([&] {
    return terminal.TextAt({2, 1}, 5) == "\u25BA\u2591\u2550AB";
  })) << terminal.TextAt({2, 1}, 5);
  EXPECT_EQ(terminal.TextAt({1, 1}, 10), "          ");
}

TEST_F(TerminalSessionTest, IdleProgramUsesNoCpu) {
  StartSample();
  long before = terminal.CpuTicks();
  terminal.PumpFor(1000);
  long after = terminal.CpuTicks();
  ASSERT_GE(before, 0);
  EXPECT_LE(after - before, 1);  // a spinning wait would use about 100
}

// A pipe's read end to watch, and where to report what arrives on it.
struct WatchedPipe {
  int pipeFd;
  int reportFd;
};

// Waits on a watched pipe and reports what arrives on it.
int PipeWatcher(WatchedPipe watched) {
  const auto [pipeFd, reportFd] = watched;
  auto session = TerminalSession::Open();
  Devices& devices = session->devices();
  devices.waiter.Watch(pipeFd);
  Report(reportFd, "ready");
  for (;;) {
    devices.waiter.Wait(std::nullopt);
    char buffer[64];
    ssize_t n = read(pipeFd, buffer, sizeof buffer);
    if (n > 0) Report(reportFd, "data " + std::string(buffer, static_cast<size_t>(n)));
    if (n == 0) Report(reportFd, "end");  // and it goes on waiting, as a careless owner would
    if (devices.keyboard.ReadKey()) return 0;
  }
}

TEST_F(TerminalSessionTest, WatchedDescriptorWakesTheWaitAndAClosedOneDoesNotSpin) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
  int readEnd = fds[0];
  int writeEnd = fds[1];
  terminal.Start(Environment("xterm-256color"), [readEnd, writeEnd](int reportFd) {
    close(writeEnd);
    return PipeWatcher({.pipeFd = readEnd, .reportFd = reportFd});
  });
  close(readEnd);
  ASSERT_EQ(terminal.NextReport(), "ready");
  ASSERT_EQ(write(fds[1], "OK", 2), 2);
  EXPECT_EQ(terminal.NextReport(), "data OK");
  close(fds[1]);
  EXPECT_EQ(terminal.NextReport(), "end");
  long before = terminal.CpuTicks();
  terminal.PumpFor(500);
  EXPECT_LE(terminal.CpuTicks() - before, 1);
  terminal.Send("x");
  auto end = terminal.WaitForEnd();
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->exited && end->code == 0);
}

struct WayOut {
  const char* name;
  const char* key;  // sent to the program, or
  int signal;       // sent to it
  PtyTerminal::Ending ending;
};

TEST_F(TerminalSessionTest, TerminalIsRestoredOnEveryWayOut) {
  const WayOut ways[] = {
      {"normal end", "q", 0, {true, 0}},
      {"SIGTERM", nullptr, SIGTERM, {true, 128 + SIGTERM}},
      {"SIGINT", nullptr, SIGINT, {true, 128 + SIGINT}},
      {"SIGHUP", nullptr, SIGHUP, {true, 128 + SIGHUP}},
      {"crash", "c", 0, {false, SIGSEGV}},
      {"abort", "a", 0, {false, SIGABRT}},
  };
  for (const WayOut& way : ways) {
    SCOPED_TRACE(way.name);
    PtyTerminal screen;
    std::string modes = screen.Modes();
    screen.Start(Environment("xterm-256color"), SampleProgram);
    ASSERT_EQ(screen.NextReport(), "ready");
    screen.PumpFor(30);
    ASSERT_NE(screen.Modes(), modes);  // raw while the program runs
    ASSERT_TRUE(screen.AltScreen());
    if (way.key) screen.Send(way.key);
    if (way.signal) screen.Signal(way.signal);
    auto end = screen.WaitForEnd();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->exited, way.ending.exited);
    EXPECT_EQ(end->code, way.ending.code);
    EXPECT_EQ(screen.Modes(), modes);
    EXPECT_FALSE(screen.AltScreen());
    EXPECT_TRUE(screen.CursorVisible());
  }
}

// Every signal whose default action would end the program with the terminal
// left raw, in the alternate screen, cursor hidden and mouse reporting on
// gives the terminal back before it ends the program. SIGXFSZ and SIGPIPE
// are ignored: the program runs on (the write that raised them fails).
TEST_F(TerminalSessionTest, EverySignalThatEndsTheProgramGivesTheTerminalBack) {
  struct Case {
    int signal;
    bool ends;
  };
  const Case cases[] = {
      {SIGUSR1, true},   {SIGUSR2, true},  {SIGALRM, true}, {SIGXCPU, true},   {SIGSYS, true},
      {SIGTRAP, true},   {SIGQUIT, true},  {SIGBUS, true},  {SIGVTALRM, true}, {SIGPROF, true},
      {SIGSTKFLT, true}, {SIGIO, true},    {SIGPWR, true},  {SIGRTMIN, true},  {SIGRTMAX, true},
      {SIGXFSZ, false},  {SIGPIPE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    PtyTerminal screen;
    std::string modes = screen.Modes();
    screen.Start(Environment("xterm-256color"), SampleProgram);
    ASSERT_EQ(screen.NextReport(), "ready");
    screen.Send("m");
    ASSERT_EQ(screen.NextReport(), "mouse on");
    ASSERT_TRUE(screen.PumpUntil([&] { return screen.MouseReporting(); }, 2000));
    ASSERT_NE(screen.Modes(), modes);
    screen.Signal(c.signal);
    if (!c.ends) {
      screen.Send("x");  // still reading keys
      EXPECT_EQ(screen.NextReport(), "key 0 120 0 0");
      screen.Send("q");
    }
    auto end = screen.WaitForEnd();
    ASSERT_TRUE(end);
    if (c.ends) {
      EXPECT_FALSE(end->exited);
      EXPECT_EQ(end->code, c.signal);
    } else {
      EXPECT_TRUE(end->exited && end->code == 0);
    }
    EXPECT_EQ(screen.Modes(), modes);
    EXPECT_FALSE(screen.AltScreen());
    EXPECT_TRUE(screen.CursorVisible());
    EXPECT_FALSE(screen.MouseReporting());
  }
}

// An unknown terminal type, and a known one that cannot place the cursor
// (the screen would come out as garbage on it).
TEST(TerminalSessionOpen, RefusesAnUnusableTerminalTypeAndLeavesItAlone) {
  struct Case {
    const char* term;
    const char* reason;
  };
  for (const Case c : {Case{"vox-no-such-terminal", "terminal type \"vox-no-such-terminal\""},
                       Case{"dumb", "\"dumb\": it cannot place the cursor"}}) {
    PtyTerminal terminal;
    std::string modes = terminal.Modes();
    terminal.Start(Environment(c.term), [](int reportFd) {
      try {
        TerminalSession::Open();
      } catch (const std::runtime_error& e) {
        Report(reportFd, e.what());
        return 0;
      }
      return 1;
    });
    auto reason = terminal.NextReport();
    ASSERT_TRUE(reason) << c.term;
    EXPECT_NE(reason->find(c.reason), std::string::npos) << *reason;
    auto end = terminal.WaitForEnd();
    ASSERT_TRUE(end) << c.term;
    EXPECT_TRUE(end->exited && end->code == 0) << c.term;
    EXPECT_EQ(terminal.Modes(), modes) << c.term;
  }
}

TEST(TerminalSessionOpen, RefusesWhenNotOnATerminal) {
  // The test's own standard input is not a terminal under ctest; make sure.
  int saved = dup(STDIN_FILENO);
  FILE* devnull = std::fopen("/dev/null", "r");
  dup2(fileno(devnull), STDIN_FILENO);
  EXPECT_THROW(TerminalSession::Open(), std::runtime_error);
  dup2(saved, STDIN_FILENO);
  close(saved);
  std::fclose(devnull);
}

}  // namespace
}  // namespace vox::test
