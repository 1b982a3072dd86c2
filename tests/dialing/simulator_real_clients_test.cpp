// The simulator under AT programs written by others: what shows that it is a
// phone and a modem, not only that this program gets on with it. Each needs
// its Debian package (scripts/setup.sh); a missing one fails the test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/ofono_daemon.h"
#include "support/simulator_process.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

// The program, or a failure that names the package to install.
std::string Installed(const std::string& path, const std::string& package) {
  EXPECT_EQ(::access(path.c_str(), X_OK), 0)
      << path << " is missing: install the Debian package " << package << " (scripts/setup.sh)";
  return path;
}

TEST(SimulatorRealClients, GammuIdentifiesThePhone) {
  const std::string gammu = Installed("/usr/bin/gammu", "gammu");
  TempDir dir;
  SimulatorProcess phone((dir / "sim.log").string(), {"--profile", "phone"});
  dir.Write("gammurc", "[gammu]\ndevice = " + phone.DevicePath() + "\nconnection = at\n");
  const ChildResult result =
      RunChild(gammu, {"-c", (dir / "gammurc").string(), "--identify"}, dir.path());
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Manufacturer         : Voxtrel"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("IMEI                 : 352099001761481"), std::string::npos);
}

TEST(SimulatorRealClients, GnokiiIdentifiesThePhone) {
  const std::string gnokii = Installed("/usr/bin/gnokii", "gnokii-cli");
  TempDir dir;
  SimulatorProcess phone((dir / "sim.log").string(), {"--profile", "phone"});
  dir.Write("gnokiirc",
            "[global]\nport = " + phone.DevicePath() + "\nmodel = AT\nconnection = serial\n");
  // Its error log goes under the home folder: the test's own.
  const ChildResult result =
      RunChild("/usr/bin/env",
               {"HOME=" + dir.path().string(), "XDG_CACHE_HOME=" + dir.path().string(), gnokii,
                "--config", (dir / "gnokiirc").string(), "--identify"},
               dir.path());
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Model        : Voxtrel Phone Simulator"), std::string::npos)
      << result.out << result.err;
  EXPECT_NE(result.out.find("IMEI         : 352099001761481"), std::string::npos);
}

// ppp's dialling script on the Hayes profile: the result words end it as
// they end a dial on a real modem (an ABORT string's place gives the exit
// status: 4 for the first, 5 for the second).
TEST(SimulatorRealClients, ChatDialsThroughTheHayesModem) {
  const std::string chat = Installed("/usr/sbin/chat", "ppp");
  struct Case {
    const char* number;
    int exitCode;
  };
  const Case cases[] = {{"5550110", 0}, {"5550117", 4}, {"5550116", 5}};
  for (const Case& c : cases) {
    TempDir dir;
    SimulatorProcess modem((dir / "sim.log").string(),
                           {"--profile", "hayes", "--connect-digit", "0", "--busy-digit", "7",
                            "--no-dialtone-digit", "6"});
    const ChildResult result = RunChildOnDevice(
        chat,
        {"-V", "-s", "-t", "15", "ABORT", "BUSY", "ABORT", "NO DIALTONE", "", "ATZ", "OK", "ATI3",
         "OK", "AT+GMM", "OK", std::string("ATDT") + c.number, "CONNECT", ""},
        dir.path(), modem.DevicePath());
    EXPECT_EQ(result.exitCode, c.exitCode) << c.number << "\n" << result.err;
  }
}

// Connects to the simulator's TCP port, sends lines and gives what came
// back up to the last line's final answer (an OK or ERROR for each), or
// what came within 10 seconds.
std::string TcpExchange(int port, const std::vector<std::string>& lines) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return "no connection";
  }
  for (const std::string& line : lines) {
    const std::string bytes = line + "\r";
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  auto finalAnswers = [](const std::string& text) {
    size_t count = 0;
    for (const char* word : {"\r\nOK\r\n", "\r\nERROR\r\n"})
      for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
  };
  std::string received;
  pollfd p{fd, POLLIN, 0};
  char buffer[256];
  while (finalAnswers(received) < lines.size() && ::poll(&p, 1, 10000) == 1) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    received.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return received;
}

// The same modem on a TCP port, connection after connection: what the
// phone was told (echo off) outlives a connection, as a phone's settings
// outlive a closed port.
TEST(SimulatorTcp, ServesThePhoneConnectionAfterConnection) {
  TempDir dir;
  SimulatorProcess phone((dir / "sim.log").string(), {"--profile", "phone", "--tcp", "0"});
  ASSERT_GT(phone.TcpPort(), 0);
  EXPECT_EQ(TcpExchange(phone.TcpPort(), {"ATE0", "AT+CGMI"}),
            "ATE0\r\r\nOK\r\n\r\nVoxtrel\r\n\r\nOK\r\n");
  EXPECT_EQ(TcpExchange(phone.TcpPort(), {"AT+CLCC"}), "\r\nOK\r\n");
}

// The telephony daemon's phone simulator driver and AT drivers: the TCP
// phone comes online with the voice-call interface, a call coming in is
// offered with its number and rejected, and a dial goes out, is answered
// and takes tones.
TEST(SimulatorRealClients, OfonodBringsTheTcpPhoneOnlineAndCallsThroughIt) {
  TempDir dir;
  SimulatorProcess phone((dir / "sim.log").string(),
                         {"--profile", "phone", "--tcp", "0", "--incoming", "5550111@4"});
  PrivateSystemBus bus(dir / "bus");
  OfonoDaemon ofono(bus, dir / "ofono", phone.TcpPort());
  ASSERT_TRUE(ofono.BringOnline("org.ofono.VoiceCallManager"))
      << ofono.ModemProperties() << ofono.Log();
  auto listed = [&](const std::string& number, const std::string& state) {
    const std::string calls = ofono.Calls();
    return calls.find("string \"" + number + "\"") != std::string::npos &&
           calls.find("string \"" + state + "\"") != std::string::npos;
  };
  ASSERT_TRUE(Eventually([&] { return listed("5550111", "incoming"); }, 15000))
      << ofono.Calls() << ofono.Log();
  const ChildResult reject =
      BusCall(bus, {"--dest=org.ofono", kOfonoPhone, "org.ofono.VoiceCallManager.HangupAll"});
  EXPECT_EQ(reject.exitCode, 0) << reject.err;
  ASSERT_TRUE(
      Eventually([&] { return ofono.Calls().find("object path") == std::string::npos; }, 10000))
      << ofono.Calls();

  const ChildResult dial =
      BusCall(bus, {"--dest=org.ofono", kOfonoPhone, "org.ofono.VoiceCallManager.Dial",
                    "string:5550110", "string:"});
  EXPECT_EQ(dial.exitCode, 0) << dial.err;
  EXPECT_NE(dial.out.find("object path \"/phonesim/voicecall"), std::string::npos) << dial.out;
  ASSERT_TRUE(Eventually([&] { return listed("5550110", "active"); }, 10000)) << ofono.Calls();
  const ChildResult tones = BusCall(
      bus, {"--dest=org.ofono", kOfonoPhone, "org.ofono.VoiceCallManager.SendTones", "string:1#"});
  EXPECT_EQ(tones.exitCode, 0) << tones.err;  // the phone took them
  const std::vector<std::string> lines = SimulatorCommandLines((dir / "sim.log").string());
  for (const char* line : {"AT+CRC=1", "AT+CLIP=1", "AT+CHUP", "ATD5550110;", "AT+VTS=1;+VTS=#"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

}  // namespace
}  // namespace vox::test
