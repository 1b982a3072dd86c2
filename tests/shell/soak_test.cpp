// The real program in a terminal, taken through every screen it has over and
// over (menus, dialogs, the list commands, the call log and its pager,
// manual dialing, and now and then a call through the modem simulator with
// notes and a log record, a redialled busy line and a timed incoming call),
// while its memory (VmRSS) and its open descriptors stay flat.
//
// The normal test suite runs a short round; VOXTREL_SOAK=1 (scripts/soak.sh)
// runs the long one, VOXTREL_SOAK_CYCLES cycles (default 3000).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "shell_fixture.h"
#include "support/pty_terminal.h"
#include "support/simulator_process.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

constexpr const char* kF1 = "\x1bOP";
constexpr const char* kF5 = "\x1b[15~";
constexpr const char* kF8 = "\x1b[19~";
constexpr const char* kEsc = "\x1b";
constexpr const char* kMainScreen = "ENTER=dial";

struct Usage {
  long rssKb = 0;
  int descriptors = 0;
};

Usage UsageOf(pid_t pid) {
  Usage usage;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) usage.rssKb = std::stol(line.substr(6));
  for ([[maybe_unused]] const auto& fd :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
    ++usage.descriptors;
  return usage;
}

int CyclesWanted() {
  const char* soak = std::getenv("VOXTREL_SOAK");
  if (!soak || std::string(soak) != "1") return 60;  // the short round
  const char* cycles = std::getenv("VOXTREL_SOAK_CYCLES");
  return cycles ? std::atoi(cycles) : 3000;
}

class Soak {
 public:
  Soak() : sim((dir / "modem.log").string(), {"--busy-digit", "3"}) {}

  bool Start() {
    dir.Write("vxtr.cnf", SettingsFileBytes());
    dir.Write("vxtr.lst", ListFileBytes({{"Adams", "first", "555-0101", 0},
                                         {"Busy Line", "engaged", "555-0103", 0},
                                         {"Carter", "third", "555-0111", 0}}));
    terminal.Start(
        {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"VOXTREL_COM1", sim.DevicePath()}},
        [this](int reportFd) {
          std::filesystem::current_path(dir.path());
          Report(reportFd, std::to_string(::getpid()));
          char* argv[] = {const_cast<char*>(VOXTREL_BINARY), const_cast<char*>("/H"), nullptr};
          ::execv(argv[0], argv);
          return 127;
        });
    std::optional<std::string> pidText = terminal.NextReport();
    if (!pidText) return false;
    pid = std::stoi(*pidText);
    return Shows(10, kMainScreen);
  }

  // Row 0: anywhere on the screen.
  bool Shows(int row, const std::string& text, int timeoutMs = 15000) {
    return terminal.PumpUntil([&] { return OnScreen(row, text); }, timeoutMs);
  }
  // The program sleeps in its one wait, past any flush of type-ahead that
  // comes before it, so the next keys are read.
  bool Settled() const {
    std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
    std::string where;
    wchan >> where;
    return where.find("poll") != std::string::npos;
  }
  // Sends keys and waits for text on row, and for the program to wait.
  // A screen drops keys typed before it is up (its flush of type-ahead may
  // come after the program first sleeps): keys that changed nothing on the
  // screen in a while are sent again.
  // shown = false: until the text is gone.
  bool Step(const std::string& keys, int row, const std::string& text, bool shown = true) {
    const std::string before = Unclocked();
    auto done = [&](int timeoutMs) {
      return terminal.PumpUntil([&] { return OnScreen(row, text) == shown; }, timeoutMs);
    };
    terminal.Send(keys);
    for (int tries = 1; !done(700) && tries < 20; ++tries)
      if (Unclocked() == before) terminal.Send(keys);
    if (done(15000) && terminal.PumpUntil([&] { return Settled(); }, 5000)) return true;
    std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
    std::string where;
    wchan >> where;
    failure = "no \"" + text + "\" on row " + std::to_string(row) + " after the keys " +
              Printable(keys) + " (the program is in " + where + ")";
    return false;
  }
  // A menu item's screen, then Esc back to the main screen (the item's
  // text gone: the main list stays visible under some windows).
  bool Visit(char letter, int row, const std::string& text) {
    return Step(kF1, 10, "ENTER=pick     ESC=back") &&
           Step(std::string(1, letter) + "\r", row, text) && Back(row, text);
  }
  bool Back(int row, const std::string& text) {
    return Step(kEsc, 10, kMainScreen) &&
           terminal.PumpUntil(
               [&] { return !OnScreen(row, text) && OnScreen(10, kMainScreen) && Settled(); },
               15000);
  }
  bool OnScreen(int row, const std::string& text) const {
    return (row == 0 ? Screen() : terminal.TextAt({row, 1}, 80)).find(text) != std::string::npos;
  }
  std::string Rows(int first, int last) const {
    std::string text;
    for (int row = first; row <= last; ++row) text += terminal.TextAt({row, 1}, 80) + "\n";
    return text;
  }
  // The screen without the clock at the end of row 25.
  std::string Unclocked() const { return Rows(1, 24) + terminal.TextAt({25, 1}, 38); }
  std::string Screen() const {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += terminal.TextAt({row, 1}, 80) + "\n";
    return text;
  }

  // The keys that take the bar to the entry (the list is on rows 11 on) and
  // dial it with Enter.
  static std::string DialKeys(int entryDowns) {
    std::string downs = "\x1bOA\x1bOA";  // up to the first entry (cursor keys in keypad mode)
    for (int i = 0; i < entryDowns; ++i) downs += "\x1bOB";
    return downs + "\r";
  }
  // A ringing line: the call taken, notes typed, the call ended and logged.
  bool Call() {
    return Step(DialKeys(2), 25, "Lift phone and press ENTER") &&
           Step("\r", 0, "Press F5 to take notes.") && Step(kF5, 0, "Press F1 to go back.") &&
           Step("soak note", 0, "soak note") && Step(kF1, 0, "Press F5 to take notes.") &&
           Step(kEsc, 0, "Press F1 to save/end call.") && Step(kF1, 10, kMainScreen);
  }
  // The call log in the built-in pager, page by page to its end ("z" turns
  // a page; on the main screen it only finds no entry).
  bool ViewLog() {
    if (!Step(kF1, 10, "ENTER=pick     ESC=back") || !Step("v\r", 0, "Telephone number: 555-0111"))
      return false;
    for (int page = 0; page < 1000; ++page) {
      auto back = [&] { return OnScreen(10, kMainScreen) && !OnScreen(0, "Telephone number:"); };
      auto waiting = [&] { return OnScreen(0, "Press any key to continue") && Settled(); };
      if (!terminal.PumpUntil([&] { return (back() && Settled()) || waiting(); }, 15000)) break;
      if (back()) return true;
      const std::string shown = Unclocked();
      terminal.Send("z");
      terminal.PumpUntil([&] { return Unclocked() != shown; }, 15000);
    }
    failure = "the log pager did not come back to the main screen";
    return false;
  }
  // An incoming call timed from the menu, ended and logged.
  bool Incoming() {
    return Step(kF1, 10, "ENTER=pick     ESC=back") &&
           Step("b\r", 0, "Press ESC when your call is done.") &&
           Step(kEsc, 0, "Press F1 to save/end call.") && Step(kF1, 10, kMainScreen);
  }
  // A busy line redialled, then given up.
  bool Redial() { return Step(DialKeys(1), 13, " Try #2 ") && Back(13, " Try #2 "); }

  bool Cycle(int n) {
    if (n == 1 && !Call()) return false;  // the log that is viewed below
    return Visit('a', 11, "Add") && Visit('e', 11, "Edit an entry") &&
           Visit('r', 10, "F10=delete") && Visit('s', 15, " Sort telephone list ") &&
           Visit('l', 20, "ENTER=pick   ESC=back") && Visit('c', 1, "Configure Voxtrel") &&
           Visit('w', 2, "Make and Edit Macro(s)") && Visit('m', 10, "Type the name of the NEW") &&
           ViewLog() && Visit('d', 10, "Manual Dialing") && Step(kF8, 12, "Keypad tones:  Yes") &&
           Step(kF8, 12, "Keypad tones:   No") && Step("\t", 25, "Calls:", false) &&
           Step("\t", 25, "Calls:") && (n % callEvery != 0 || (Call() && Redial() && Incoming()));
  }

  static std::string Printable(const std::string& keys) {
    std::string out;
    for (char c : keys)
      out += (c == '\x1b') ? std::string("ESC") : c == '\r' ? "CR" : std::string(1, c);
    return out;
  }

  TempDir dir;
  SimulatorProcess sim;
  PtyTerminal terminal;
  pid_t pid = 0;
  std::string failure;
  int callEvery = 50;  // cycles
};

TEST(Soak, EveryScreenOverAndOverKeepsMemoryAndDescriptorsFlat) {
  Soak soak;
  ASSERT_FALSE(soak.sim.DevicePath().empty());
  ASSERT_TRUE(soak.Start()) << soak.Screen();
  const int cycles = CyclesWanted();
  soak.callEvery = cycles > 500 ? 25 : 50;
  const int warmUp = std::min(25, cycles / 4);  // caches, the first log record, curses' buffers
  Usage base;
  for (int n = 1; n <= cycles; ++n) {
    ASSERT_TRUE(soak.Cycle(n)) << "cycle " << n << ": " << soak.failure << "\n" << soak.Screen();
    if (n == warmUp) base = UsageOf(soak.pid);
  }
  const Usage end = UsageOf(soak.pid);
  std::printf("%d cycles: VmRSS %ld kB -> %ld kB, descriptors %d -> %d\n", cycles, base.rssKb,
              end.rssKb, base.descriptors, end.descriptors);
  EXPECT_EQ(end.descriptors, base.descriptors);
#ifndef __SANITIZE_ADDRESS__
  // A leak of a few hundred bytes a cycle would show over the cycles; the
  // allocator's own growth stays well below this. (AddressSanitizer holds
  // freed memory back on purpose and finds leaks itself.)
  EXPECT_LE(end.rssKb - base.rssKb, 512)
      << "from " << base.rssKb << " kB to " << end.rssKb << " kB";
#endif
  soak.terminal.Send(kEsc);
  auto ending = soak.terminal.WaitForEnd(10000);
  ASSERT_TRUE(ending);
  EXPECT_TRUE(ending->exited && ending->code == 0);
}

}  // namespace
}  // namespace vox::test
