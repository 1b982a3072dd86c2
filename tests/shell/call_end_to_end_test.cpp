// The real program on a pseudo-terminal, dialling through the real serial
// port into the simulator program, in real time: a busy number is redialled,
// and while the call progress screen waits the program sleeps.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "shell_fixture.h"
#include "support/pty_terminal.h"
#include "support/simulator_process.h"

namespace vox::test {
namespace {

// How often the process has given up the processor of its own accord.
long VoluntarySwitches(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
      return std::stol(line.substr(line.find(':') + 1));
  }
  return -1;
}

std::vector<std::string> DialsIn(const std::string& logPath) {
  std::ifstream log(logPath);
  std::string bytes;
  for (std::string line; std::getline(log, line);) bytes += line.substr(line.find(' ') + 1);
  std::vector<std::string> dials;
  for (size_t at = bytes.find("ATDT"); at != std::string::npos; at = bytes.find("ATDT", at + 1))
    dials.push_back(bytes.substr(at, bytes.find("\\r", at) - at));
  return dials;
}

// The program's processor time while the terminal is pumped until done, as
// a share of the real time that took.
struct Stretch {
  bool done = false;
  double cpuShare = 0;
};
Stretch MeasureUntil(PtyTerminal& terminal, const std::function<bool()>& done, int timeoutMs) {
  const long cpuBefore = terminal.CpuTicks();
  const auto start = std::chrono::steady_clock::now();
  Stretch stretch;
  stretch.done = terminal.PumpUntil(done, timeoutMs);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpuSeconds = static_cast<double>(terminal.CpuTicks() - cpuBefore) /
                            static_cast<double>(::sysconf(_SC_CLK_TCK));
  stretch.cpuShare = cpuSeconds / std::max(seconds, 1.0);
  return stretch;
}

// Sleeping waits use next to nothing; a waiting loop that spins uses all.
constexpr double kSleepingShare = 0.05;

// The built program on the terminal, in dir, with COM1 the simulator's
// device, up to its main screen; gives its process id, 0 when it did not get
// there.
pid_t StartProgram(PtyTerminal& terminal, const TempDir& dir, const SimulatorProcess& sim,
                   std::vector<std::string> args) {
  args.insert(args.begin(), VOXTREL_BINARY);
  terminal.Start(
      {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"VOXTREL_COM1", sim.DevicePath()}},
      [&](int reportFd) {
        std::filesystem::current_path(dir.path());
        Report(reportFd, std::to_string(::getpid()));
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        return 127;
      });
  std::optional<std::string> pidText = terminal.NextReport();
  if (!pidText) return 0;
  const pid_t pid = std::stoi(*pidText);
  if (!terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 10000)) return 0;
  return pid;
}

// Esc on the main screen: the program ends of itself, with status 0.
void EscEndsTheProgram(PtyTerminal& terminal) {
  terminal.Send("\x1b");
  std::optional<PtyTerminal::Ending> ending = terminal.WaitForEnd(10000);
  ASSERT_TRUE(ending);
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->code, 0);
}

TEST(CallEndToEnd, ABusyNumberIsRedialledWhileTheProgramSleeps) {
  TempDir dir;
  const std::string logPath = (dir / "modem.log").string();
  // The number ends in 3: busy, as in the demo. Each digit takes a second to
  // dial, so the call progress screen waits a few seconds for the result.
  SimulatorProcess sim(logPath, {"--busy-digit", "3", "--dial-ms", "1000"});
  ASSERT_FALSE(sim.DevicePath().empty());
  dir.Write("vxtr.cnf", SettingsFileBytes());
  dir.Write("vxtr.lst", ListFileBytes({{"Busy Line", "Always engaged", "555-0123", 0}}));

  PtyTerminal terminal;
  // "/H": no hang-up command before each dial, so the test is quicker.
  const pid_t pid = StartProgram(terminal, dir, sim, {"/H"});
  ASSERT_GT(pid, 0);
  auto rowShows = [&](int row, const std::string& text) { return RowShows(terminal, row, text); };

  terminal.Send("\r");
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(25, " Busy!"); }, 30000));
  // The pause after "Busy!" and the redial (the modem prepared, the number
  // dialled, the dial wait) sleep as well.
  const Stretch redial = MeasureUntil(
      terminal,
      [&] { return rowShows(13, " Try #2 ") && rowShows(25, " Lift phone and press ENTER"); },
      30000);
  ASSERT_TRUE(redial.done);
  EXPECT_LE(redial.cpuShare, kSleepingShare);
  EXPECT_TRUE(rowShows(10, "Busy Line"));
  EXPECT_TRUE(rowShows(12, "555-O123"));

  // The progress screen waits for the second result: the program sleeps,
  // waking about once a second for the clock.
  const long switchesBefore = VoluntarySwitches(pid);
  const long cpuBefore = terminal.CpuTicks();
  const std::string clockBefore = terminal.TextAt({25, 69}, 11);
  terminal.PumpFor(3000);
  const long switches = VoluntarySwitches(pid) - switchesBefore;
  const long cpu = terminal.CpuTicks() - cpuBefore;
  EXPECT_TRUE(rowShows(25, " Lift phone and press ENTER"));  // still waiting
  EXPECT_NE(terminal.TextAt({25, 69}, 11), clockBefore);     // the clock went on
  EXPECT_GE(switches, 2);
  EXPECT_LE(switches, 12);
  EXPECT_LE(cpu, ::sysconf(_SC_CLK_TCK) * 3 / 20);  // under 5% of the 3 seconds

  // Esc: "Returning to the menu...", the hang-up command, the main screen;
  // Esc again ends the program, which leaves the port unlocked.
  terminal.Send("\x1b");
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(10, "ENTER=dial"); }, 15000));
  ASSERT_NO_FATAL_FAILURE(EscEndsTheProgram(terminal));
  EXPECT_EQ(DialsIn(logPath), (std::vector<std::string>{"ATDT5550123", "ATDT5550123"}));
  const std::string device = std::filesystem::canonical(sim.DevicePath()).filename().string();
  EXPECT_FALSE(std::filesystem::exists("/var/lock/LCK.." + device));
}

// R with keypad tones on: the hang-up command, then the pause before the
// redial with the modem's echo and "OK" unread, then the modem prepared and
// the number dialled again. The program sleeps all the while.
TEST(CallEndToEnd, ThePauseAfterRSleepsWithTheModemsRepliesUnread) {
  TempDir dir;
  SimulatorProcess sim((dir / "modem.log").string(), {});
  ASSERT_FALSE(sim.DevicePath().empty());
  dir.Write("vxtr.cnf", SettingsFileBytes(1));  // keypad tones on
  dir.Write("vxtr.lst", ListFileBytes({{"Adams", "A note", "555-0110", 0}}));
  PtyTerminal terminal;
  ASSERT_NE(StartProgram(terminal, dir, sim, {}), 0);
  auto rowShows = [&](int row, const std::string& text) { return RowShows(terminal, row, text); };

  terminal.Send("\r");
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(19, "- Press R to redial"); }, 30000));
  terminal.Send("r");
  ASSERT_TRUE(
      terminal.PumpUntil([&] { return rowShows(25, " Pausing before redialing..."); }, 5000));
  const Stretch pause = MeasureUntil(
      terminal, [&] { return !rowShows(25, " Pausing before redialing..."); }, 30000);
  ASSERT_TRUE(pause.done);
  EXPECT_LE(pause.cpuShare, kSleepingShare);
  const Stretch redial = MeasureUntil(
      terminal, [&] { return rowShows(13, " Try #2 ") && rowShows(19, "- Press R to redial"); },
      30000);
  ASSERT_TRUE(redial.done);
  EXPECT_LE(redial.cpuShare, kSleepingShare);

  terminal.Send("\x1b");
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(10, "ENTER=dial"); }, 15000));
  ASSERT_NO_FATAL_FAILURE(EscEndsTheProgram(terminal));
}

// A stop signal while the call progress screen waits on a ringing line: the
// program ends through its normal way out, so the port is unlocked and the
// terminal given back, and the exit status tells the signal.
TEST(CallEndToEnd, AStopSignalDuringACallReleasesThePortAndTheTerminal) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    TempDir dir;
    SimulatorProcess sim((dir / "modem.log").string(), {"--busy-digit", "3"});
    ASSERT_FALSE(sim.DevicePath().empty());
    dir.Write("vxtr.cnf", SettingsFileBytes());
    dir.Write("vxtr.lst", ListFileBytes({{"Ringing Line", "Nobody answers", "555-0155", 0}}));
    PtyTerminal terminal;
    const pid_t pid = StartProgram(terminal, dir, sim, {"/H"});
    ASSERT_GT(pid, 0) << sig;
    auto rowShows = [&](int row, const std::string& text) { return RowShows(terminal, row, text); };
    terminal.Send("\r");
    ASSERT_TRUE(
        terminal.PumpUntil([&] { return rowShows(25, " Lift phone and press ENTER"); }, 30000));
    const std::string device = std::filesystem::canonical(sim.DevicePath()).filename().string();
    ASSERT_TRUE(std::filesystem::exists("/var/lock/LCK.." + device)) << sig;

    ::kill(pid, sig);
    std::optional<PtyTerminal::Ending> ending = terminal.WaitForEnd(10000);
    ASSERT_TRUE(ending) << sig;
    EXPECT_TRUE(ending->exited) << sig;
    EXPECT_EQ(ending->code, 128 + sig);
    EXPECT_FALSE(std::filesystem::exists("/var/lock/LCK.." + device)) << sig;
    EXPECT_FALSE(terminal.AltScreen()) << sig;
    EXPECT_TRUE(terminal.CursorVisible()) << sig;
    // The attempt was ended on the line first, with the hang-up command that
    // Esc sends there ("/H" or not).
    const std::vector<std::string> lines = SimulatorCommandLines((dir / "modem.log").string());
    ASSERT_FALSE(lines.empty()) << sig;
    EXPECT_EQ(lines.back(), "ATH0") << sig;
    EXPECT_FALSE(std::filesystem::exists(dir / "vxtr.log")) << sig;
  }
}

// A stop signal while a taken call's notes are typed: the call is ended on
// the line (a phone's with AT+CHUP; a landline's was hung up when taken),
// its record goes to the log with the notes as typed and the entry's count
// is raised; then the terminal is given back and the status tells the signal.
TEST(CallEndToEnd, AStopSignalDuringATakenCallLogsItFirst) {
  const struct {
    const char* what;
    std::vector<std::string> simOptions, args;
    int sig;
    bool windowClosed = false;  // the terminal itself hung up, not only SIGHUP sent
  } cases[] = {
      {"landline", {"--nothing-digit", "0"}, {"/H"}, SIGHUP},
      {"landline, window closed", {"--nothing-digit", "0"}, {"/H"}, SIGHUP, true},
      {"phone", {"--profile", "phone"}, {"/P"}, SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string logPath = (dir / "modem.log").string();
    SimulatorProcess sim(logPath, c.simOptions);
    ASSERT_FALSE(sim.DevicePath().empty());
    dir.Write("vxtr.cnf", SettingsFileBytes());
    dir.Write("vxtr.lst", ListFileBytes({{"Adams", "A note", "555-0110", 0}}));
    PtyTerminal terminal;
    const pid_t pid = StartProgram(terminal, dir, sim, c.args);
    ASSERT_GT(pid, 0);
    auto rowShows = [&](int row, const std::string& text) { return RowShows(terminal, row, text); };
    terminal.Send("\r");
    if (c.args[0] == "/H") {  // the landline's call is taken with Enter; a phone's by its answer
      ASSERT_TRUE(
          terminal.PumpUntil([&] { return rowShows(25, " Lift phone and press ENTER"); }, 30000));
      terminal.Send("\r");
    }
    ASSERT_TRUE(terminal.PumpUntil([&] { return CallTimerSeconds(terminal) >= 1; }, 30000))
        << ScreenText(terminal);
    terminal.PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(5)));
    ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(2, "Type your comments"); }, 5000));
    terminal.Send("Ask for Tom.");
    ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(4, "Ask for Tom."); }, 5000));

    if (c.windowClosed) terminal.HangUp();
    else ::kill(pid, c.sig);
    std::optional<PtyTerminal::Ending> ending = terminal.WaitForEnd(15000);
    ASSERT_TRUE(ending);
    EXPECT_TRUE(ending->exited);
    EXPECT_EQ(ending->code, 128 + c.sig);
    if (!c.windowClosed) {  // nothing is read from a closed window
      EXPECT_FALSE(terminal.AltScreen());
      EXPECT_TRUE(terminal.CursorVisible());
    }
    const std::string log = dir.Read("vxtr.log");
    EXPECT_NE(log.find("Adams"), std::string::npos) << log;
    EXPECT_NE(log.find("  Telephone number: 555-0110\r\n  Ask for Tom.\r\n"), std::string::npos)
        << log;
    EXPECT_EQ(dir.Read("vxtr.lst").substr(0, 38), "Adams                                1");
    const std::vector<std::string> lines = SimulatorCommandLines(logPath);
    ASSERT_FALSE(lines.empty());
    if (c.args[0] == "/P") {
      EXPECT_EQ(lines.back(), "AT+CHUP");
    } else {
      EXPECT_EQ(lines.back().rfind("ATDT", 0), 0u);  // "/H": nothing after the dial
    }
  }
}

// A number typed in the manual-dial window with keypad tones on, then touch
// tones from the keyboard, the call ended with Esc and logged: the simulator
// received every command line in order.
TEST(CallEndToEnd, AManualCallSendsKeypadTonesAndIsLogged) {
  TempDir dir;
  const std::string logPath = (dir / "modem.log").string();
  SimulatorProcess sim(logPath, {});
  ASSERT_FALSE(sim.DevicePath().empty());
  dir.Write("vxtr.cnf", SettingsFileBytes(1));  // keypad tones on
  dir.Write("vxtr.lst", ListFileBytes({{"Adams", "A note", "555-0110", 0}}));

  PtyTerminal terminal;
  ASSERT_NE(StartProgram(terminal, dir, sim, {}), 0);
  auto rowShows = [&](int row, const std::string& text) { return RowShows(terminal, row, text); };
  terminal.PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(10, "ENTER=pick"); }, 5000));
  terminal.Send("d\r");
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(11, "Type a phone number."); }, 5000));
  terminal.Send("555-0123\r");
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(19, "- Press R to redial"); }, 30000));
  EXPECT_TRUE(rowShows(10, "Dialing"));
  EXPECT_TRUE(rowShows(12, "555-O123"));

  terminal.Send("7");
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(19, "Press keypad keys."); }, 5000));
  terminal.Send("8\r");
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(19, "- Press ESC to cancel."); }, 5000));

  terminal.Send("\x1b");  // ends the started call: its notes, then the log
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(2, "Call's length was:"); }, 10000));
  terminal.PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(10, "ENTER=dial"); }, 10000));
  ASSERT_NO_FATAL_FAILURE(EscEndsTheProgram(terminal));

  EXPECT_EQ(SimulatorCommandLines(logPath),
            (std::vector<std::string>{"ATH0", "AT S8=2 S11=255", "AT S7=45 M1 X4 V1 Q0 L3",
                                      "ATDT5550123;", "ATDT78;", "ATH0"}));
  EXPECT_NE(dir.Read("vxtr.log").find("555-0123"), std::string::npos);
}

// The real program against a simulator that refuses the initialisation
// string, then one that goes away in the middle of a call: each time the
// port is given back (its lock gone) while the program tells why, and after
// a key the list is there again; the program never ends for it.
TEST(CallEndToEnd, ARefusingOrVanishingModemGivesThePortBackAndTheProgramGoesOn) {
  const struct {
    std::vector<std::string> options;
    std::string told;  // on some row while the port is already free
    const char* key;
  } cases[] = {
      {{"--refuse", "M1"}, "The modem answered ERROR to AT S7=45 M1 X4 V1 Q0 L3.", " "},
      {{"--nothing-digit", "0", "--vanish-after", "12"},
       "Modem doesn't respond to any commands.",
       "\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    TempDir dir;
    SimulatorProcess sim((dir / "modem.log").string(), c.options);
    ASSERT_FALSE(sim.DevicePath().empty());
    const std::string lock =
        "/var/lock/LCK.." + std::filesystem::canonical(sim.DevicePath()).filename().string();
    dir.Write("vxtr.cnf", SettingsFileBytes());
    dir.Write("vxtr.lst", ListFileBytes({{"Adams", "A note", "555-0110", 0}}));
    PtyTerminal terminal;
    ASSERT_NE(StartProgram(terminal, dir, sim, {"/H"}), 0);
    auto told = [&] {
      for (int row = 9; row <= 25; ++row)
        if (RowShows(terminal, row, c.told)) return true;
      return false;
    };
    terminal.Send("\r");
    ASSERT_TRUE(terminal.PumpUntil(told, 30000));
    EXPECT_FALSE(std::filesystem::exists(lock));
    terminal.Send(c.key);
    ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 15000));
    ASSERT_NO_FATAL_FAILURE(EscEndsTheProgram(terminal));
  }
}

// The real program in phone mode through the real serial port, against the
// simulator's phone profile: on the list the phone's port stays open and
// locked while the program sleeps; a call from an entry's number is offered,
// answered and ended by the caller; a call dialled is answered and timed by
// itself, and ended by the other side. Never ATH0.
TEST(CallEndToEnd, APhoneCallsAndIsCalledThroughTheRealPort) {
  TempDir dir;
  const std::string logPath = (dir / "modem.log").string();
  SimulatorProcess sim(
      logPath, {"--profile", "phone", "--hang-up-after", "2", "--incoming", "+15555550111@6"});
  ASSERT_FALSE(sim.DevicePath().empty());
  dir.Write("vxtr.cnf", SettingsFileBytes());
  dir.Write("vxtr.lst", ListFileBytes({{"Adams", "A note", "555-0110", 0},
                                       {"Baker", "B note", "555-0111", 0}}));
  PtyTerminal terminal;
  ASSERT_GT(StartProgram(terminal, dir, sim, {"/P"}), 0);
  auto rowShows = [&](int row, const std::string& text) { return RowShows(terminal, row, text); };
  const std::string lock =
      "/var/lock/LCK.." + std::filesystem::canonical(sim.DevicePath()).filename().string();
  EXPECT_TRUE(std::filesystem::exists(lock));

  const Stretch idle = MeasureUntil(
      terminal, [&] { return rowShows(13, "Incoming call from Baker"); }, 15000);
  ASSERT_TRUE(idle.done);
  EXPECT_LE(idle.cpuShare, kSleepingShare);
  terminal.Send("\r");  // answered; the caller hangs up 2 seconds later
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(2, "Call's length was:"); }, 15000));
  terminal.PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(10, "ENTER=dial"); }, 10000));

  terminal.Send("\r");  // Adams: answered after 4 seconds, hung up 2 seconds later
  ASSERT_TRUE(terminal.PumpUntil([&] { return CallTimerSeconds(terminal) >= 1; }, 20000))
      << ScreenText(terminal);
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(2, "Call's length was:"); }, 15000));
  terminal.PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(10, "ENTER=dial"); }, 10000));
  ASSERT_NO_FATAL_FAILURE(EscEndsTheProgram(terminal));
  EXPECT_FALSE(std::filesystem::exists(lock));

  const std::vector<std::string> lines = SimulatorCommandLines(logPath);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ATA"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ATD5550110;"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "ATH0"), lines.end());
  const std::string log = dir.Read("vxtr.log");
  EXPECT_NE(log.find("Baker"), std::string::npos);
  EXPECT_NE(log.find("  Telephone number: +15555550111"), std::string::npos);
  EXPECT_NE(log.find("  Telephone number: 555-0110"), std::string::npos);
}

}  // namespace
}  // namespace vox::test
