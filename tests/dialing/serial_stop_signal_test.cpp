// A stop signal while the program waits with the modem port open, for real:
// the program on a terminal (a pseudo-terminal read back by a terminal
// emulator), the serial port on the modem simulator, a lock directory of its
// own. The wait's StopRequested must carry the run out past every open
// object, so that the port gets its old settings back, the line is hung up,
// the lock goes and the terminal is handed back.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dial_rig.h"
#include "dialing/dial_string.h"
#include "dialing/modem_control.h"
#include "lines/serial/serial_modem_link.h"
#include "platform/process/stop_requested.h"
#include "platform/terminal/terminal_session.h"
#include "pseudo_terminal/pseudo_terminal.h"
#include "screen/screen_kit.h"
#include "support/pty_terminal.h"
#include "support/simulator_process.h"
#include "support/temp_dir.h"

namespace vox {
namespace {

// Where the program waits with the port open.
enum class Stage {
  Preparing,           // the second after the hang-up command
  AwaitingSecondPart,  // "Press a key when ready." of a number with a bar
};

// What the program does around a call, on the real terminal and port: the
// link is open while a dialing step waits, and the stop leaves the way the
// program's top loop takes it (the session closed after everything else).
int DialOnTheTerminal(Stage stage, const std::string& lockDir) {
  try {
    auto session = TerminalSession::Open();
    ScreenKit kit(session->devices());
    kit.StartScreenKit(true, attr::kShadow);
    SerialModemConnector ports(ProcessEnvironment, lockDir);
    Settings settings = DefaultSettings();
    std::unique_ptr<ModemLink> link = ports.OpenModemLink(
        {.number = settings.portNumber, .bitsPerSecond = settings.bitsPerSecond});
    DialContext ctx{kit, settings};
    ctx.link = link.get();
    if (stage == Stage::Preparing) PrepareModem(ctx);
    else SendDialString(ctx, "555|4711");
    return 0;  // not stopped in time: the test has failed
  } catch (const StopRequested& stop) {
    return ExitStatusForStop(stop.signal);
  }
}

LineSettings PortSettings(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  LineSettings settings = ReadLineSettings(fd);
  ::close(fd);
  return settings;
}

size_t LineCount(const std::string& path) {
  std::ifstream in(path);
  size_t count = 0;
  for (std::string line; std::getline(in, line);) ++count;
  return count;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct StopCase {
  const char* name;
  Stage stage;
  int signal;           // sent to the program, or 0:
  bool hangUp;          // the terminal goes away
  bool killed = false;  // the program dies of the signal rather than leave its own way
};

TEST(SerialStopSignal, APortOpenDuringAWaitIsRestoredUnlockedAndHungUp) {
  const StopCase cases[] = {
      {"SIGTERM at the bar", Stage::AwaitingSecondPart, SIGTERM, false},
      {"SIGINT at the bar", Stage::AwaitingSecondPart, SIGINT, false},
      {"SIGHUP at the bar", Stage::AwaitingSecondPart, SIGHUP, false},
      {"SIGTERM while preparing", Stage::Preparing, SIGTERM, false},
      {"terminal gone at the bar", Stage::AwaitingSecondPart, 0, true},
      // The signals that end the program at once: the port and its lock are
      // put back all the same.
      {"SIGQUIT at the bar", Stage::AwaitingSecondPart, SIGQUIT, false, true},
      {"SIGUSR1 at the bar", Stage::AwaitingSecondPart, SIGUSR1, false, true},
      {"SIGUSR2 while preparing", Stage::Preparing, SIGUSR2, false, true},
      {"SIGALRM at the bar", Stage::AwaitingSecondPart, SIGALRM, false, true},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::TempDir locks;
    const std::string hangUps = (dir / "hangups.log").string();
    const std::string modemLog = (dir / "modem.log").string();
    test::SimulatorProcess sim(modemLog, {"--hangup-log", hangUps, "--dial-ms", "10"});
    ASSERT_FALSE(sim.DevicePath().empty());
    const LineSettings idle = PortSettings(sim.DevicePath());

    test::PtyTerminal terminal;
    const std::string modes = terminal.Modes();
    const std::string lockDir = locks.path().string();
    const Stage stage = c.stage;
    terminal.Start({{"TERM", "xterm-256color"},
                    {"LANG", "C.UTF-8"},
                    {"LC_ALL", ""},
                    {"VOXTREL_COM1", sim.DevicePath()}},
                   [stage, lockDir](int) { return DialOnTheTerminal(stage, lockDir); });
    if (c.stage == Stage::AwaitingSecondPart) {
      ASSERT_TRUE(terminal.PumpUntil([&] {
        return terminal.TextAt({25, 1}, 24) == " Press a key when ready.";
      })) << terminal.TextAt({25, 1}, 80);
    } else {
      ASSERT_TRUE(
          terminal.PumpUntil([&] { return Contents(modemLog).find("ATH0") != std::string::npos; }));
    }

    // The program has the port: locked, at its own speed, in the alternate screen.
    ASSERT_EQ(locks.Names(), std::vector<std::string>{LockNameFor(sim.DevicePath())});
    ASSERT_EQ(PortSettings(sim.DevicePath()).bitsPerSecond, 2400);
    ASSERT_NE(PortSettings(sim.DevicePath()), idle);
    ASSERT_TRUE(terminal.AltScreen());
    const size_t hangUpsBefore = LineCount(hangUps);

    if (c.hangUp) terminal.HangUp();
    else terminal.Signal(c.signal);
    auto end = terminal.WaitForEnd();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->exited, !c.killed);
    EXPECT_EQ(end->code, c.killed ? c.signal : ExitStatusForStop(c.hangUp ? SIGHUP : c.signal));

    EXPECT_TRUE(locks.Names().empty());
    EXPECT_EQ(PortSettings(sim.DevicePath()), idle);
    // The close hangs the line up (on a pseudo-terminal, which has no DTR,
    // the simulator takes the close's flush for the dropped DTR).
    EXPECT_TRUE(terminal.PumpUntil([&] { return LineCount(hangUps) > hangUpsBefore; }, 2000));
    if (!c.hangUp) {
      EXPECT_EQ(terminal.Modes(), modes);
      EXPECT_FALSE(terminal.AltScreen());
      EXPECT_TRUE(terminal.CursorVisible());
    }
  }
}

}  // namespace
}  // namespace vox
