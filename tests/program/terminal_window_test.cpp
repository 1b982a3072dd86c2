// The built program in the terminal windows users have: the 80 x 25 screen
// whole and centred in any larger window, redrawn at once when the window
// is resized, whatever screen is up, with nothing typed lost on the way and
// nothing sent to the modem because of it; and a terminal asked for no
// colours (NO_COLOR). Read back cell by cell through the terminal emulator.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "support/pty_terminal.h"
#include "support/settings_file_bytes.h"
#include "support/simulator_process.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

constexpr const char* kF1 = "\x1bOP";
constexpr const char* kF5 = "\x1b[15~";
constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;

struct WindowSize {
  int cols;
  int rows;
};
constexpr WindowSize kExact{80, 25};
// 80 x 30: rows still end at the window's margin, and start below its top.
constexpr WindowSize kLarger[] = {{81, 25}, {100, 30}, {132, 43}, {80, 30}};

std::string Describe(WindowSize size) {
  return std::to_string(size.cols) + " x " + std::to_string(size.rows);
}

// Two entries; the simulator never answers a number ending in 0.
std::string ListFile() {
  auto padded = [](std::string text, size_t width) {
    return text.append(width - text.size(), ' ');
  };
  std::string bytes;
  for (const char* name : {"Quiet Line", "Second Entry"}) {
    bytes += padded(name, 36) + " 0\r\n";
    bytes += padded(std::string("Note of ") + name, 60) + "\r\n";
    bytes += padded("555-0100", 60) + "\r\n";
  }
  return bytes;
}

// A cell's look as the user sees it: its character, colours and attributes
// (a blank shows only its background and underline).
std::string LookOf(const VTermScreenCell& cell) {
  auto colour = [](const VTermColor& c) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return std::string("d");
    if (VTERM_COLOR_IS_INDEXED(&c)) return std::to_string(c.indexed.idx);
    return "rgb" + std::to_string(c.rgb.red) + "," + std::to_string(c.rgb.green) + "," +
           std::to_string(c.rgb.blue);
  };
  const bool blank = (cell.chars[0] == 0 || cell.chars[0] == ' ') && !cell.attrs.reverse;
  std::string look = std::to_string(cell.chars[0] == 0 ? ' ' : cell.chars[0]);
  if (!blank) look += " fg " + colour(cell.fg);
  look += " bg " + colour(cell.bg);
  if (cell.attrs.bold && !blank) look += " bold";
  if (cell.attrs.blink && !blank) look += " blink";
  if (cell.attrs.reverse) look += " reverse";
  if (cell.attrs.underline) look += " underline";
  return look;
}

// Cells that change with the time of day: the status row's clock and the
// call timer's running length.
bool Live(int row, int col) {
  return row == kScreenRows && ((col >= 69 && col <= 79) || (col >= 14 && col <= 21));
}

// What the 80 x 25 area shows: every cell's look, the cursor's place in it.
struct AreaImage {
  std::vector<std::string> cells;  // row by row
  std::pair<int, int> cursor;
  bool cursorVisible = false;
};

// One run of the program in a fresh directory, in a window of a size.
class WindowRun {
 public:
  explicit WindowRun(WindowSize size) : window(size), terminal(size.rows, size.cols) {}

  // configured: a settings file is there (else the configure dialog opens);
  // modem: the simulator on COM1; env: further variables.
  void Start(bool configured, bool modem, std::map<std::string, std::string> env = {}) {
    // At 9600 bits per second the modem gets one second after its
    // initialisation rather than two.
    std::string settings = SettingsFileBytes();
    settings.replace(settings.find("2400"), 4, "9600");
    if (configured) dir.Write("vxtr.cnf", settings);
    dir.Write("vxtr.lst", ListFile());
    dir.Write("vxtr.log", "Calls of the list\r\n\r\nA line of the log\r\n");
    if (modem) sim.emplace(ModemLog(), std::vector<std::string>{"--nothing-digit", "0"});
    env.insert({{"TERM", "xterm-256color"},
                {"LANG", "C.UTF-8"},
                {"LC_ALL", ""},
                {"NO_COLOR", ""},
                {"VOXTREL_COM1", sim ? sim->DevicePath() : ""}});
    const std::string workDir = dir.path().string();
    // "/H": no hang-up command before the dial, which is quicker.
    terminal.Start(env, [workDir](int) {
      if (::chdir(workDir.c_str()) != 0) return 126;
      ::execl(VOXTREL_BINARY, "voxtrel", "/H", static_cast<char*>(nullptr));
      return 127;
    });
  }

  std::string ModemLog() const { return (dir / "modem.log").string(); }
  // What the modem has received so far.
  std::string ModemHeard() const {
    std::ifstream log(ModemLog());
    return std::string(std::istreambuf_iterator<char>(log), {});
  }

  void Resize(WindowSize size) {
    window = size;
    terminal.Resize(size.rows, size.cols);
  }
  int Top() const { return (window.rows - kScreenRows) / 2; }
  int Left() const { return (window.cols - kScreenCols) / 2; }
  // Row and column of the 80 x 25 screen, 1-based.
  VTermScreenCell Cell(int row, int col) const {
    return terminal.CellAt(Top() + row, Left() + col);
  }
  std::string Row(int row) const { return terminal.TextAt({Top() + row, Left() + 1}, kScreenCols); }
  // Row 0: any row.
  bool RowHolds(int row, const std::string& text) const {
    if (row != 0) return Row(row).find(text) != std::string::npos;
    for (int r = 1; r <= kScreenRows; ++r)
      if (RowHolds(r, text)) return true;
    return false;
  }
  bool Shows(int row, const std::string& text, int timeoutMs = 15000) {
    return terminal.PumpUntil([&] { return RowHolds(row, text); }, timeoutMs);
  }
  // The program sleeps in its wait, past the flush of type-ahead a screen
  // may start with, so the next keys are read.
  bool Settled() const {
    std::ifstream wchan("/proc/" + std::to_string(terminal.Pid()) + "/wchan");
    std::string where;
    wchan >> where;
    return where.find("poll") != std::string::npos;
  }
  bool Quiet() {
    terminal.PumpFor(100);
    return terminal.PumpUntil([&] { return Settled(); });
  }
  // Keys, then text on a row once the program waits again.
  bool Step(const std::string& keys, int row, const std::string& text) {
    terminal.Send(keys);
    return Shows(row, text) && Quiet();
  }

  AreaImage Image() const {
    AreaImage image;
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenCols; ++col)
        image.cells.push_back(Live(row, col) ? "live" : LookOf(Cell(row, col)));
    auto [row, col] = terminal.CursorAt();
    image.cursor = {row - Top(), col - Left()};
    image.cursorVisible = terminal.CursorVisible();
    return image;
  }
  // Cells of the window outside the screen that are not blank in the
  // terminal's own colours.
  int MarkedCellsAround() const {
    int marked = 0;
    for (int row = 1; row <= window.rows; ++row)
      for (int col = 1; col <= window.cols; ++col) {
        bool inside = row > Top() && row <= Top() + kScreenRows && col > Left() &&
                      col <= Left() + kScreenCols;
        VTermScreenCell cell = terminal.CellAt(row, col);
        bool plain = (cell.chars[0] == 0 || cell.chars[0] == ' ') &&
                     VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) && !cell.attrs.reverse;
        if (!inside && !plain) ++marked;
      }
    return marked;
  }

  WindowSize window;
  TempDir dir;
  std::optional<SimulatorProcess> sim;
  PtyTerminal terminal;
};

// The first differences between two images, for the failure message.
std::string Differences(const AreaImage& expected, const AreaImage& shown) {
  std::string text;
  int listed = 0;
  for (size_t i = 0; i < expected.cells.size() && listed < 8; ++i) {
    if (expected.cells[i] == shown.cells[i]) continue;
    text += "row " + std::to_string(i / kScreenCols + 1) + " col " +
            std::to_string(i % kScreenCols + 1) + ": " + expected.cells[i] + " / " +
            shown.cells[i] + "\n";
    ++listed;
  }
  if (expected.cursorVisible && expected.cursor != shown.cursor)
    text += "cursor " + std::to_string(expected.cursor.first) + "," +
            std::to_string(expected.cursor.second) + " / " + std::to_string(shown.cursor.first) +
            "," + std::to_string(shown.cursor.second) + "\n";
  if (expected.cursorVisible != shown.cursorVisible) text += "cursor visibility\n";
  return text;
}

// A screen of the program and the way to it from the start: keys, and the
// text on a row (0: any) that says they have been taken.
struct Step {
  std::string keys;
  int row;
  std::string text;
};
struct ScreenCase {
  const char* name;
  bool configured;
  bool modem;
  std::vector<Step> steps;
};

// The call window is read during the dial wait, which Enter cuts short.
const ScreenCase kScreens[] = {
    {"main list", true, false, {{"", 18, "Version 3.00"}}},
    {"configure dialog", false, false, {{"", 3, "What COM port does your modem use?"}}},
    {"options menu", true, false, {{"", 18, "Version 3.00"}, {kF1, 10, "ENTER=pick"}}},
    {"macro editor",
     true,
     false,
     {{"", 18, "Version 3.00"}, {kF1, 10, "ENTER=pick"}, {"w\r", 2, "Make and Edit Macro(s)"}}},
    {"log pager",
     true,
     false,
     {{"", 18, "Version 3.00"}, {kF1, 10, "ENTER=pick"}, {"v\r", 0, "A line of the log"}}},
    {"call window", true, true, {{"", 18, "Version 3.00"}, {"\r", 25, "Dialing..."}}},
    {"notes window",
     true,
     true,
     {{"", 18, "Version 3.00"},
      {"\r", 25, "Dialing..."},
      {"\r", 25, "Lift phone and press ENTER"},
      {"\r", 0, "Press F5 to take notes."},
      {kF5, 0, "Press F1 to go back."}}},
};

// Each step in all the runs at once, so their waits for the modem overlap.
bool Reach(const std::vector<WindowRun*>& runs, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    for (WindowRun* run : runs) run->terminal.Send(step.keys);
    for (WindowRun* run : runs)
      if (!run->Shows(step.row, step.text) || !run->Quiet()) return false;
  }
  return true;
}

// After a resize: the image again, at the screen's new place, and nothing
// beside it.
bool ShowsAgain(WindowRun& run, const AreaImage& image) {
  return run.terminal.PumpUntil(
      [&] { return Differences(image, run.Image()).empty() && run.MarkedCellsAround() == 0; },
      3000);
}

// Every screen, in a window started at each size and in an 80 x 25 one
// resized to each size in turn and back.
TEST(WindowSize, EveryLargerWindowShowsTheExactScreenInItsMiddle) {
  for (const ScreenCase& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    WindowRun exact(kExact);
    std::vector<std::unique_ptr<WindowRun>> larger;
    std::vector<WindowRun*> runs{&exact};
    for (WindowSize size : kLarger) runs.push_back(larger.emplace_back(new WindowRun(size)).get());
    // And one where the terminal says it is xterm, which gets runs of glyphs
    // of several bytes as repeats: the same screen.
    WindowRun& xterm = *larger.emplace_back(new WindowRun(kExact));
    runs.push_back(&xterm);
    xterm.terminal.AnswerIdentityWith("\x1b[>41;388;0c");
    for (WindowRun* run : runs) run->Start(screen.configured, screen.modem);
    ASSERT_TRUE(Reach(runs, screen.steps)) << exact.Row(25);
    const AreaImage expected = exact.Image();
    for (auto& run : larger) {
      SCOPED_TRACE((run.get() == &xterm ? "answering as xterm in " : "started in ") +
                   Describe(run->window));
      EXPECT_EQ(Differences(expected, run->Image()), "");
      EXPECT_EQ(run->MarkedCellsAround(), 0);
    }
    std::vector<WindowSize> walk(std::begin(kLarger), std::end(kLarger));
    walk.push_back(kExact);
    for (WindowSize size : walk) {
      SCOPED_TRACE("resized to " + Describe(size));
      exact.Resize(size);
      EXPECT_TRUE(ShowsAgain(exact, expected))
          << Differences(expected, exact.Image()) << exact.MarkedCellsAround()
          << " cells marked beside";
    }
  }
}

// The clock's text as a number of seconds ("OO:O1:O5" is 65).
int Seconds(std::string text) {
  for (char& c : text)
    if (c == 'O') c = '0';
  return std::stoi(text.substr(0, 2)) * 3600 + std::stoi(text.substr(3, 2)) * 60 +
         std::stoi(text.substr(6, 2));
}

// A too small window, then the screen again; through the call window (the
// port open) and the call timer: the modem hears nothing of it, and the
// timer counts on.
TEST(WindowSize, ResizingDuringACallSendsTheModemNothingAndTheTimerCountsOn) {
  const std::string notice = "Voxtrel needs a terminal of at least 80 x 25; this one is 79 x 25.";
  WindowRun run(kExact);
  run.Start(true, true);
  auto walk = [&](const AreaImage& image) {
    for (WindowSize size : {WindowSize{120, 40}, WindowSize{79, 25}, kExact}) {
      SCOPED_TRACE(Describe(size));
      run.Resize(size);
      if (size.cols < kScreenCols) {
        EXPECT_TRUE(run.terminal.PumpUntil([&] {
          return run.terminal.TextAt({1, 1}, 80) == notice + std::string(14, ' ');
        })) << run.terminal.TextAt({1, 1}, 80);
        for (int row = 2; row <= size.rows; ++row)
          EXPECT_EQ(run.terminal.TextAt({row, 1}, size.cols), std::string(size.cols, ' ')) << row;
      } else {
        EXPECT_TRUE(ShowsAgain(run, image)) << Differences(image, run.Image());
      }
    }
  };
  ASSERT_TRUE(Reach({&run}, {{"", 18, "Version 3.00"}, {"\r", 25, "Dialing..."}}));
  std::string heard = run.ModemHeard();
  ASSERT_NE(heard.find("ATDT"), std::string::npos);
  walk(run.Image());
  EXPECT_EQ(run.ModemHeard(), heard);

  ASSERT_TRUE(Reach({&run}, {{"\r", 25, "Lift phone and press ENTER"}, {"\r", 25, "Call timer:"}}));
  heard = run.ModemHeard();
  const auto started = std::chrono::steady_clock::now();
  const int before = Seconds(run.Row(25).substr(13, 8));
  walk(run.Image());
  EXPECT_EQ(run.ModemHeard(), heard);
  const int elapsed = static_cast<int>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started)
          .count());
  EXPECT_TRUE(run.terminal.PumpUntil([&] {
    return Seconds(run.Row(25).substr(13, 8)) >= before + elapsed + 1;
  })) << run.Row(25);
}

// Keys typed while the window is too small are not acted on unseen: each
// rings the bell and does nothing (no call, no settings saved), and the
// enlarged window shows the screen as if none had been typed.
TEST(WindowSize, KeysWhileTheWindowIsTooSmallOnlyRingTheBell) {
  const std::string notice = "Voxtrel needs a terminal of at least 80 x 25; this one is 80 x 24.";
  WindowRun exact(kExact);
  WindowRun small({80, 24});
  exact.Start(true, true);
  small.Start(true, true);
  ASSERT_TRUE(Reach({&exact}, {{"", 18, "Version 3.00"}}));
  ASSERT_TRUE(small.terminal.PumpUntil([&] {
    return small.terminal.TextAt({1, 1}, 80).find(notice) == 0;
  })) << small.terminal.TextAt({1, 1}, 80);
  ASSERT_TRUE(small.Quiet());
  const std::string settings = small.dir.Read("vxtr.cnf");
  const size_t before = small.terminal.BytesShown();
  const std::vector<std::string> keys = {"\x1b[19~" /* F8 */, "\r", "\x1bOB" /* Down */, kF1, "S"};
  for (const std::string& key : keys) {
    small.terminal.Send(key);
    small.terminal.PumpFor(100);
    ASSERT_TRUE(small.Quiet());
  }
  const std::string shown = small.terminal.OutputFrom(before);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\a'), static_cast<long>(keys.size()));
  EXPECT_EQ(small.ModemHeard(), "");
  EXPECT_EQ(small.dir.Read("vxtr.cnf"), settings);
  small.Resize(kExact);
  const AreaImage expected = exact.Image();
  EXPECT_TRUE(ShowsAgain(small, expected)) << Differences(expected, small.Image());
}

// Windows of thousands of rows and columns cost no more memory than the
// screen's own size, and one larger than the screen is ever placed in is
// told so, as a too small one is; back at 80 x 25 the screen is whole.
TEST(WindowSize, AHugeWindowCostsNoMemoryAndOnePastTheLimitIsToldSo) {
  WindowRun run(kExact);
  run.Start(true, false);
  ASSERT_TRUE(Reach({&run}, {{"", 18, "Version 3.00"}}));
  const AreaImage expected = run.Image();
  const long before = run.terminal.PeakMemoryKiB();
  ASSERT_GT(before, 0);
  struct Case {
    int rows, cols;
    const char* told;  // at the top left; "" none
  };
  const Case cases[] = {
      {3000, 3000, ""},
      {32767, 32767, ""},
      {40000, 40000,
       "Voxtrel needs a terminal of at most 32767 x 32767; this one is 40000 x 40000."},
      {25, 40000, "Voxtrel needs a terminal of at most 32767 x 32767; this one is 40000 x 25."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
    const size_t shown = run.terminal.BytesShown();
    run.terminal.ResizeWindowOnly({.rows = c.rows, .cols = c.cols});
    run.terminal.Signal(SIGWINCH);
    ASSERT_TRUE(run.terminal.PumpUntil([&] { return run.terminal.BytesShown() > shown; }));
    ASSERT_TRUE(run.Quiet());
    if (*c.told) {
      EXPECT_NE(run.terminal.OutputFrom(shown).find(c.told), std::string::npos);
    }
    EXPECT_FALSE(run.terminal.WaitForEnd(0));
    EXPECT_LT(run.terminal.PeakMemoryKiB() - before, 4096);
  }
  run.Resize(kExact);
  EXPECT_TRUE(ShowsAgain(run, expected)) << Differences(expected, run.Image());
}

// A field half typed, the window resized, the rest typed: the whole text in
// the field, nothing lost and nothing added by the resize.
TEST(WindowSize, AResizeWhileAFieldIsHalfTypedKeepsTheText) {
  struct Case {
    const char* name;
    bool configured;
    std::vector<Step> open;
    std::string first, rest;
    int row;
    std::string whole;
  };
  const Case cases[] = {
      {"entry form",
       true,
       {{"", 18, "Version 3.00"}, {kF1, 10, "ENTER=pick"}, {"a\r", 0, "Add to Voxtrel's list"}},
       "Hal",
       "f",
       0,
       "Half"},
      {"configure dialog",
       false,
       {{"", 3, "What COM port does your modem use?"}, {"\x1bOB", 0, ""}},
       "96",
       "00",
       4,
       "use?          9600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowRun run(kExact);
    run.Start(c.configured, false);
    ASSERT_TRUE(Reach({&run}, c.open));
    run.terminal.Send(c.first);
    ASSERT_TRUE(run.Shows(c.row, c.whole.substr(0, c.whole.size() - c.rest.size())) && run.Quiet());
    const AreaImage halfTyped = run.Image();
    run.Resize({100, 30});
    ASSERT_TRUE(ShowsAgain(run, halfTyped)) << Differences(halfTyped, run.Image());
    run.terminal.Send(c.rest);
    EXPECT_TRUE(run.Shows(c.row, c.whole)) << run.Row(c.row == 0 ? 10 : c.row);
  }
}

// Every colour parameter of the ESC [ ... m sequences in bytes.
std::vector<std::string> ColourParameters(const std::string& bytes) {
  std::vector<std::string> found;
  static const std::regex kSgr("\x1b\\[([0-9;:]*)m");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), kSgr);
       it != std::sregex_iterator(); ++it) {
    std::string params = (*it)[1];
    size_t start = 0;
    for (size_t end; start <= params.size(); start = end + 1) {
      end = std::min(params.find_first_of(";:", start), params.size());
      std::string param = params.substr(start, end - start);
      int value = param.empty() ? 0 : std::stoi(param);
      if ((value >= 30 && value <= 49) || (value >= 90 && value <= 107)) found.push_back(param);
    }
  }
  return found;
}

// NO_COLOR: not one colour sequence, every cell in the terminal's own
// colours, and what the colours told apart in reverse video: the bar on the
// list and in the menu, the field being edited.
TEST(NoColour, NoColourIsSentAndTheBarsAndFieldsAreInReverseVideo) {
  WindowRun run(kExact);
  run.Start(true, false, {{"NO_COLOR", "1"}});
  auto reverse = [&](int row, int col) { return run.Cell(row, col).attrs.reverse; };
  auto ownColours = [&] {
    int coloured = 0;
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenCols; ++col) {
        VTermScreenCell cell = run.Cell(row, col);
        if (!VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg))
          ++coloured;
      }
    return coloured;
  };
  ASSERT_TRUE(Reach({&run}, {{"", 18, "Version 3.00"}}));
  EXPECT_TRUE(reverse(12, 4));  // the bar, on the first entry
  EXPECT_FALSE(reverse(13, 4));
  EXPECT_EQ(ownColours(), 0);

  ASSERT_TRUE(Reach({&run}, {{kF1, 10, "ENTER=pick"}}));
  EXPECT_TRUE(reverse(12, 52));  // "Add to Voxtrel's list"
  EXPECT_FALSE(reverse(13, 52));
  ASSERT_TRUE(Reach({&run}, {{"a\r", 0, "Add to Voxtrel's list"}}));
  auto [row, col] = run.terminal.CursorAt();
  EXPECT_TRUE(run.terminal.CellAt(row, col).attrs.reverse);  // the name field, being typed in
  EXPECT_EQ(ownColours(), 0);
  EXPECT_EQ(ColourParameters(run.terminal.OutputFrom(0)), std::vector<std::string>{});
}

}  // namespace
}  // namespace vox::test
