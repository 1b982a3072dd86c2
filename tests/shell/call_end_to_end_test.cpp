// The real program on a pseudo-terminal, dialling through the real serial
// port into the simulator program, in real time: a busy number is redialled,
// and while the call progress screen waits the program sleeps.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/pty_terminal.h"
#include "support/simulator_process.h"
#include "shell_fixture.h"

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

bool RowShows(const PtyTerminal& terminal, int row, const std::string& text) {
  return terminal.TextAt(row, 1, 80).find(text) != std::string::npos;
}

// The program in dir on the terminal, the simulator as COM1, up to its main
// screen; gives its process id, 0 when it did not get there.
pid_t StartProgram(PtyTerminal& terminal, const TempDir& dir, const SimulatorProcess& sim) {
  terminal.Start({{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"},
                  {"VOXTREL_COM1", sim.DevicePath()}},
                 [&](int reportFd) {
                   std::filesystem::current_path(dir.path());
                   Report(reportFd, std::to_string(::getpid()));
                   // "/H": no hang-up command before each dial, so the test is quicker.
                   char* argv[] = {const_cast<char*>(VOXTREL_BINARY), const_cast<char*>("/H"),
                                   nullptr};
                   ::execv(argv[0], argv);
                   return 127;
                 });
  std::optional<std::string> pidText = terminal.NextReport();
  if (!pidText) return 0;
  const pid_t pid = std::stoi(*pidText);
  if (!terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 10000)) return 0;
  return pid;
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
  const pid_t pid = StartProgram(terminal, dir, sim);
  ASSERT_GT(pid, 0);
  auto rowShows = [&](int row, const std::string& text) { return RowShows(terminal, row, text); };

  terminal.Send("\r");
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(25, " Busy!"); }, 30000));
  ASSERT_TRUE(terminal.PumpUntil(
      [&] { return rowShows(13, " Try #2 ") && rowShows(25, " Lift phone and press ENTER"); },
      30000));
  EXPECT_TRUE(rowShows(10, "Busy Line"));
  EXPECT_TRUE(rowShows(12, "555-O123"));

  // The progress screen waits for the second result: the program sleeps,
  // waking about once a second for the clock.
  const long switchesBefore = VoluntarySwitches(pid);
  const long cpuBefore = terminal.CpuTicks();
  const std::string clockBefore = terminal.TextAt(25, 69, 11);
  terminal.PumpFor(3000);
  const long switches = VoluntarySwitches(pid) - switchesBefore;
  const long cpu = terminal.CpuTicks() - cpuBefore;
  EXPECT_TRUE(rowShows(25, " Lift phone and press ENTER"));  // still waiting
  EXPECT_NE(terminal.TextAt(25, 69, 11), clockBefore);       // the clock went on
  EXPECT_GE(switches, 2);
  EXPECT_LE(switches, 12);
  EXPECT_LE(cpu, ::sysconf(_SC_CLK_TCK) * 3 / 20);  // under 5% of the 3 seconds

  // Esc: "Returning to the menu...", the hang-up command, the main screen;
  // Esc again ends the program, which leaves the port unlocked.
  terminal.Send("\x1b");
  ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(10, "ENTER=dial"); }, 15000));
  terminal.Send("\x1b");
  std::optional<PtyTerminal::Ending> ending = terminal.WaitForEnd(10000);
  ASSERT_TRUE(ending);
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->code, 0);
  EXPECT_EQ(DialsIn(logPath), (std::vector<std::string>{"ATDT5550123", "ATDT5550123"}));
  const std::string device = std::filesystem::canonical(sim.DevicePath()).filename().string();
  EXPECT_FALSE(std::filesystem::exists("/var/lock/LCK.." + device));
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
    const pid_t pid = StartProgram(terminal, dir, sim);
    ASSERT_GT(pid, 0) << sig;
    auto rowShows = [&](int row, const std::string& text) { return RowShows(terminal, row, text); };
    terminal.Send("\r");
    ASSERT_TRUE(terminal.PumpUntil([&] { return rowShows(25, " Lift phone and press ENTER"); },
                                   30000));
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
  }
}

}  // namespace
}  // namespace vox::test
