// The real serial port against the simulator program on a pseudo-terminal,
// in real time: the bytes and the waits the modem sees when the program
// prepares it, dials with a calling-card split and hangs up.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dial_rig.h"
#include "dialing/dial_string.h"
#include "dialing/modem_control.h"
#include "lines/serial/serial_modem_link.h"
#include "platform/process/system_clock.h"
#include "screen/screen_kit.h"
#include "support/failure_kind.h"
#include "support/fake_devices.h"
#include "support/fake_waiter.h"
#include "support/keys.h"
#include "support/scripted_keyboard.h"
#include "support/simulator_process.h"
#include "support/temp_dir.h"

namespace vox {
namespace {

// The program's one wait, for real: sleeps in poll() on the watched
// descriptors until the deadline or the next scripted key.
class PollWaiter : public Waiter {
 public:
  explicit PollWaiter(Clock& clock, test::ScriptedKeyboard& keys) : clock_(clock), keys_(keys) {}

  void Wait(std::optional<int64_t> deadlineMs) override {
    if (keys_.HasDueKey()) return;
    std::optional<int64_t> target = deadlineMs;
    if (auto key = keys_.NextKeyMs(); key && (!target || *key < *target)) target = key;
    if (!target && fds_.empty()) throw test::ScriptEnded();
    std::vector<pollfd> fds;
    for (int fd : fds_) fds.push_back({fd, POLLIN, 0});
    int timeout = target ? static_cast<int>(std::max<int64_t>(0, *target - clock_.NowMs())) : -1;
    ::poll(fds.data(), fds.size(), timeout);
  }
  void Watch(int fd) override { fds_.push_back(fd); }
  void Unwatch(int fd) override { std::erase(fds_, fd); }

 private:
  Clock& clock_;
  test::ScriptedKeyboard& keys_;
  std::vector<int> fds_;
};

using Simulator = test::SimulatorProcess;

struct Command {
  int64_t ms;  // when its CR arrived, since the simulator started
  std::string text;
};

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    if (c == 'r') out += '\r';
    else if (c == 'n') out += '\n';
    else if (c == 'x') {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else out += c;
  }
  return out;
}

// The simulator's log: every chunk received, as "seconds.millis bytes".
struct ModemLog {
  std::string bytes;
  std::vector<Command> commands;
};

ModemLog ReadModemLog(const std::string& path) {
  ModemLog log;
  std::ifstream in(path);
  std::string line, partial;
  while (std::getline(in, line)) {
    size_t blank = line.find(' ');
    int64_t ms = std::llround(std::stod(line.substr(0, blank)) * 1000);
    for (char c : Unescape(line.substr(blank + 1))) {
      log.bytes += c;
      if (c != '\r') {
        partial += c;
        continue;
      }
      log.commands.push_back({ms, partial});
      partial.clear();
    }
  }
  return log;
}

double CpuSecondsOfThisProcess() {
  rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class SerialEndToEndTest : public ::testing::Test {
 protected:
  SerialEndToEndTest() { kit.StartScreenKit(true, attr::kShadow); }

  std::unique_ptr<ModemLink> Open(const Simulator& sim) {
    SerialModemConnector connector(
        [&](const std::string& name) -> std::optional<std::string> {
          if (name == "VOXTREL_COM1") return sim.DevicePath();
          return std::nullopt;
        },
        locks.path().string());
    return connector.OpenModemLink(
        {.number = settings.portNumber, .bitsPerSecond = settings.bitsPerSecond});
  }
  // Reads the modem until its answer holds word or the time is up.
  std::string ReadUntil(ModemLink& link, const std::string& word, int64_t withinMs) {
    std::string response;
    int64_t deadline = clock.NowMs() + withinMs;
    waiter.Watch(link.WaitFd());
    while (response.find(word) == std::string::npos && clock.NowMs() < deadline) {
      while (link.ModemWaiting() > 0) response += link.ReadModem();
      if (response.find(word) == std::string::npos) waiter.Wait(deadline);
    }
    waiter.Unwatch(link.WaitFd());
    return response;
  }

  test::TempDir dir;
  test::TempDir locks;
  SystemClock clock;
  TextScreen screen;
  test::ScriptedKeyboard keys{clock};
  PollWaiter waiter{clock, keys};
  test::FakeSpeaker speaker;
  test::FakePointer pointer;
  test::FakeProgramRunner programs;
  Devices devices{screen, keys, clock, waiter, speaker, pointer, programs};
  ScreenKit kit{devices};
  Settings settings = DefaultSettings();
};

TEST_F(SerialEndToEndTest, PreparesDialsWithTheBarSplitAndHangsUpWithThePrescribedWaits) {
  const std::string logPath = (dir / "modem.log").string();
  // Dialling is quick, so that the first dial command has ended (the modem
  // in command mode again) when the key for the second one is pressed.
  Simulator sim(logPath, {"--busy-digit", "1", "--dial-ms", "20"});
  ASSERT_FALSE(sim.DevicePath().empty());
  const double cpuBefore = CpuSecondsOfThisProcess();
  const long simCpuBefore = sim.CpuTicks();
  const int64_t startMs = clock.NowMs();

  auto link = Open(sim);
  EXPECT_EQ(locks.Names(), std::vector<std::string>{LockNameFor(sim.DevicePath())});
  DialContext ctx{kit, settings};
  ctx.link = link.get();

  ASSERT_EQ(PrepareModem(ctx), PrepareResult::Done);
  // The user presses a key a second after the first dial command.
  keys.Press(test::key::kSpace, clock.NowMs() + 1000);
  EXPECT_EQ(SendDialString(ctx, "0-(212)555-0199|4711"), 3);
  std::string answer = ReadUntil(*link, "BUSY", 5000);
  EXPECT_NE(answer.find("BUSY"), std::string::npos) << answer;
  SendHangUp(ctx);
  link.reset();
  EXPECT_TRUE(locks.Names().empty());

  const int64_t elapsedMs = clock.NowMs() - startMs;
  ModemLog log = ReadModemLog(logPath);
  EXPECT_EQ(log.bytes,
            "ATH0\rAT S8=2 S11=100\rAT S7=45 M1 X4 V1 Q0 L3\r"
            "ATDT02125550199;\ratdt4711\rATH0\r");
  ASSERT_EQ(log.commands.size(), 6u);
  auto gap = [&](size_t i) { return log.commands[i].ms - log.commands[i - 1].ms; };
  // Timing slack for the reads on both sides of the terminal.
  constexpr int64_t kSlackMs = 30;
  // Hang-up's own second and AwaitOK's first second before the register line.
  EXPECT_GE(gap(1), 2000 - kSlackMs);
  EXPECT_LT(gap(1), 3000);
  EXPECT_GE(gap(2), 1000 - kSlackMs);  // AwaitOK's first second
  EXPECT_LT(gap(2), 2000);
  // 2 seconds at 2400 bits per second, then AwaitOK's first second.
  EXPECT_GE(gap(3), 3000 - kSlackMs);
  EXPECT_LT(gap(3), 4000);
  EXPECT_GE(gap(4), 1000 - kSlackMs);  // the key press
  EXPECT_LT(gap(4), 1500);

  // Every wait slept: the CPU stayed idle on both sides.
  EXPECT_LT(elapsedMs, 15000);
  EXPECT_LT(CpuSecondsOfThisProcess() - cpuBefore, elapsedMs / 1000.0 / 10);
  EXPECT_LT(sim.CpuTicks() - simCpuBefore, ::sysconf(_SC_CLK_TCK) * elapsedMs / 1000 / 10);
}

TEST_F(SerialEndToEndTest, ClosingThePortHangsTheModemUpAndTheLineStaysUsable) {
  Simulator sim((dir / "modem.log").string(), {"--nothing-digit", "0"});
  auto link = Open(sim);
  // A dial that never ends by itself: only the dropped DTR ends it.
  link->WriteModemLine("ATDT5550100");
  EXPECT_EQ(ReadUntil(*link, "\r", 2000), "ATDT5550100\r");
  link.reset();

  link = Open(sim);
  link->WriteModemLine("AT");
  std::string answer = ReadUntil(*link, "OK", 2000);
  EXPECT_NE(answer.find("OK"), std::string::npos);
  EXPECT_EQ(answer.find("NO CARRIER"), std::string::npos) << answer;
}

TEST_F(SerialEndToEndTest, ARulesFileDecidesWhatEachNumberGives) {
  dir.Write("rules", "# last digit, outcome\n7 BUSY\n3 no_dialtone\ndefault CONNECT\n");
  Simulator sim((dir / "modem.log").string(),
                {"--rules", (dir / "rules").string(), "--dial-ms", "10"});
  auto link = Open(sim);
  const struct {
    const char* number;
    const char* result;
  } cases[] = {{"5557", "BUSY"}, {"5553", "NO DIALTONE"}, {"5550", "CONNECT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    link->WriteModemLine(std::string("ATDT") + c.number);
    std::string answer = ReadUntil(*link, c.result, 2000);
    EXPECT_NE(answer.find(c.result), std::string::npos) << answer;
  }
}

// The simulator program's kinds of modem and device options: strict by
// default, tolerant with the demo profile, refusing a token, another maker's
// words.
TEST_F(SerialEndToEndTest, TheSimulatorsProfilesAndDeviceOptions) {
  const struct {
    std::vector<std::string> options;
    std::string command;
    std::string answer;
  } cases[] = {
      {{}, "AT Y1", "ERROR"},
      {{"--profile", "demo"}, "AT Y1", "OK"},
      {{"--refuse", "S8,M1"}, "AT S7=45 M1", "ERROR"},
      {{"--refuse", "S8,M1"}, "AT S7=45", "OK"},
      {{"--words", "spaced", "--no-dialtone-digit", "6", "--dial-ms", "10"},
       "ATDT56",
       "NO DIAL TONE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Simulator sim((dir / "modem.log").string(), c.options);
    auto link = Open(sim);
    link->WriteModemLine(c.command);
    const std::string answer = ReadUntil(*link, c.answer, 2000);
    EXPECT_NE(answer.find(c.answer), std::string::npos) << answer;
  }
}

// A device that goes away (the simulator closes its end, as an unplugged USB
// modem does) is noticed in a wait that reads nothing, within its second,
// as a link that is lost; the port closed, the lock goes.
TEST_F(SerialEndToEndTest, AModemThatGoesAwayIsNoticedInAnyWait) {
  Simulator sim((dir / "modem.log").string(), {"--vanish-after", "1"});
  auto link = Open(sim);
  DialContext ctx{kit, settings};
  ctx.link = link.get();
  const int64_t startMs = clock.NowMs();
  EXPECT_EQ(test::FailureKindOf([&] { WaitSeconds(ctx, 5); }), FailureKind::Lost);
  EXPECT_LT(clock.NowMs() - startMs, 2500);
  EXPECT_EQ(test::FailureKindOf([&] { link->WriteModemLine("AT"); }), FailureKind::Lost);
  link.reset();
  EXPECT_TRUE(locks.Names().empty());
}

TEST_F(SerialEndToEndTest, ASecondProgramCannotTakeThePortWhileItIsOpen) {
  Simulator sim((dir / "modem.log").string(), {});
  auto link = Open(sim);
  // Another program asking for the same port: a child process.
  pid_t child = ::fork();
  if (child == 0) {
    try {
      Open(sim);
      ::_exit(0);
    } catch (const RuntimeFailure&) {
      ::_exit(3);
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  link.reset();
  EXPECT_NO_THROW(Open(sim));
}

}  // namespace
}  // namespace vox
