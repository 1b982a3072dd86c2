// The real program through the real telephony daemon: ofonod on a private
// system bus, its phone simulator driver connected over TCP to the modem
// simulator's phone. COM1 names oFono's modem; the program brings it up,
// dials through it, the call reaches the timer, Esc ends it on the phone,
// and it is logged.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell_fixture.h"
#include "support/ofono_daemon.h"
#include "support/pty_terminal.h"
#include "support/simulator_process.h"

namespace vox::test {
namespace {

// The AT lines the simulator received.
std::string Received(const std::string& logPath) {
  std::ifstream log(logPath);
  std::string bytes;
  for (std::string line; std::getline(log, line);) bytes += line.substr(line.find(' ') + 1);
  return bytes;
}

TEST(OfonodEndToEnd, TheProgramDialsThroughTheRealOfonodToTheTimerAndTheLog) {
  TempDir dir;
  const std::string simLog = (dir / "sim.log").string();
  // The simulator's phone answers a call after 4 seconds.
  SimulatorProcess phone(simLog, {"--profile", "phone", "--tcp", "0"});
  ASSERT_GT(phone.TcpPort(), 0);
  PrivateSystemBus bus(dir / "bus");
  OfonoDaemon ofono(bus, dir / "ofono", phone.TcpPort());
  ASSERT_TRUE(Eventually([&] { return !ofono.ModemProperties().empty(); }, 20000)) << ofono.Log();

  dir.Write("vxtr.cnf", SettingsFileBytes());
  dir.Write("vxtr.lst", ListFileBytes({{"Ada Mobile", "Her phone", "555-0110", 0}}));
  PtyTerminal terminal;
  terminal.Start({{"TERM", "xterm-256color"},
                  {"LANG", "C.UTF-8"},
                  {"VOXTREL_COM1", std::string("ofono:") + kOfonoPhone},
                  {"DBUS_SYSTEM_BUS_ADDRESS", bus.Address()}},
                 [&](int) {
                   std::filesystem::current_path(dir.path());
                   std::string program = VOXTREL_BINARY;
                   char* argv[] = {program.data(), nullptr};
                   ::execv(argv[0], argv);
                   return 127;
                 });
  // The main list comes once the modem is powered up and online.
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 40000))
      << ScreenText(terminal) << ofono.Log();
  ASSERT_TRUE(Eventually(
      [&] {
        return ofono.ModemProperties().find("org.ofono.VoiceCallManager") != std::string::npos;
      },
      20000))
      << ofono.ModemProperties();
  // The list waits with the bus watched: it sleeps (a loop that left the
  // bus unread would spin).
  const long cpuBefore = terminal.CpuTicks();
  terminal.PumpFor(3000);
  EXPECT_LE(terminal.CpuTicks() - cpuBefore, ::sysconf(_SC_CLK_TCK) * 3 / 20);  // under 5%

  terminal.Send("\r");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 25, "Call timer:"); }, 30000))
      << ScreenText(terminal) << ofono.Log();
  EXPECT_NE(Received(simLog).find("ATD5550110;"), std::string::npos) << Received(simLog);
  // Esc ends the call: ofonod hangs it up on the phone.
  terminal.Send("\x1b");
  ASSERT_TRUE(terminal.PumpUntil(
      [&] { return ScreenShows(terminal, "Press F1 to save/end call."); }, 30000))
      << ScreenText(terminal) << ofono.Log();
  terminal.Send("\x1bOP");  // F1
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 15000));
  ASSERT_TRUE(
      Eventually([&] { return ofono.Calls().find("object path") == std::string::npos; }, 15000))
      << ofono.Calls();
  const std::string received = Received(simLog);
  EXPECT_NE(received.find("AT+CHUP", received.find("ATD5550110;")), std::string::npos) << received;
  const std::string log = dir.Read("vxtr.log");
  EXPECT_NE(log.find("Ada Mobile"), std::string::npos) << log;
  EXPECT_NE(log.find("  Telephone number: 555-0110"), std::string::npos) << log;
  terminal.Send("\x1b");
  EXPECT_TRUE(terminal.WaitForEnd(10000));
}

}  // namespace
}  // namespace vox::test
