// The real program on a pseudo-terminal with a real SIP phone as its line:
// two baresip processes on loopback, one the program's phone (driven over
// its control socket), the other the far end. Real time, as the phones run
// on their own clocks.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "baresip_process.h"
#include "lines/sip/netstring.h"
#include "lines/sip/sip_control.h"
#include "support/pty_terminal.h"
#include "support/settings_file_bytes.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

struct Entry {
  std::string name, note, number;
};

std::string ListBytes(const std::vector<Entry>& entries) {
  auto padded = [](std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
  };
  std::string bytes;
  for (const Entry& e : entries)
    bytes +=
        padded(e.name, 36) + " 0\r\n" + padded(e.note, 60) + "\r\n" + padded(e.number, 60) + "\r\n";
  return bytes;
}

// The program and its two phones: the far end answers to "5550111".
class SipLineProgram : public ::testing::Test {
 protected:
  void StartPhones(const BaresipOptions& farEnd) {
    far = std::make_unique<BaresipProcess>(dir / "far", farEnd);
    ASSERT_TRUE(far->Started()) << "baresip (the far end) did not start:\n" << far->Log();
    phone = std::make_unique<BaresipProcess>(
        dir / "phone",
        BaresipOptions{.user = "voxtrel", .domain = "127.0.0.1:" + std::to_string(far->SipPort())});
    ASSERT_TRUE(phone->Started()) << "baresip (the phone) did not start:\n" << phone->Log();
  }

  // The program up to its main screen, VOXTREL_COM1 naming controlAddress.
  void StartProgram(const std::string& controlAddress, int keypadTones = 0) {
    dir.Write("vxtr.cnf", SettingsFileBytes(keypadTones));
    dir.Write("vxtr.lst",
              ListBytes({{"Far End", "A SIP peer", number}, {"Someone Else", "", "555-0999"}}));
    const std::filesystem::path work = dir.path();
    terminal.Start({{"TERM", "xterm-256color"},
                    {"LANG", "C.UTF-8"},
                    {"VOXTREL_COM1", controlAddress},
                    {"VOXTREL_PHONE", ""}},
                   [work](int) {
                     std::filesystem::current_path(work);
                     ::execl(VOXTREL_BINARY, VOXTREL_BINARY, nullptr);
                     return 127;
                   });
    ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 10000));
  }
  std::string Screen() const {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += terminal.TextAt({row, 1}, 80) + "\n";
    return text;
  }
  std::string PhoneControl() const {
    return "sip:127.0.0.1:" + std::to_string(phone->ControlPort());
  }
  bool Shows(const std::string& text, int timeoutMs) {
    return terminal.PumpUntil([&] { return ScreenShows(terminal, text); }, timeoutMs);
  }
  void EndProgram() {
    terminal.Send("\x1b");
    const std::optional<PtyTerminal::Ending> ending = terminal.WaitForEnd(10000);
    ASSERT_TRUE(ending) << Screen();
    EXPECT_EQ(ending->code, 0);
  }

  TempDir dir;
  std::string number = "555-0111";
  std::unique_ptr<BaresipProcess> far, phone;
  PtyTerminal terminal;
};

TEST_F(SipLineProgram, DialsReachesTheTimerIsHungUpOnAndLogs) {
  ASSERT_NO_FATAL_FAILURE(
      StartPhones({.user = "5550111", .autoAnswer = true, .hangUpAfterSeconds = 3}));
  ASSERT_NO_FATAL_FAILURE(StartProgram(PhoneControl()));
  terminal.Send("\r");
  ASSERT_TRUE(Shows("Call timer:", 15000)) << Screen() << phone->Log();
  EXPECT_TRUE(RowShows(terminal, 10, "Far End"));
  // The far end hangs up: the final notes window, then the log.
  ASSERT_TRUE(Shows("Press F1 to save/end call.", 15000));
  terminal.Send("\x1bOP");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 10000));
  const std::string log = dir.Read("vxtr.log");
  EXPECT_NE(log.find("Far End"), std::string::npos) << log;
  EXPECT_NE(log.find("  Telephone number: 555-0111"), std::string::npos) << log;
  EXPECT_NE(dir.Read("vxtr.lst").find("Far End                              1"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(EndProgram());
}

// The phone program ends in the middle of a call: the user may still be
// talking (the audio is baresip's, but the call counts), so the timer goes
// on and the call is logged.
TEST_F(SipLineProgram, ALostControlConnectionKeepsTheTimerAndLogs) {
  ASSERT_NO_FATAL_FAILURE(StartPhones({.user = "5550111", .autoAnswer = true}));
  ASSERT_NO_FATAL_FAILURE(StartProgram(PhoneControl()));
  terminal.Send("\r");
  ASSERT_TRUE(Shows("Press ESC when your call is done.", 15000)) << Screen() << phone->Log();
  phone->Stop();
  const int gone = CallTimerSeconds(terminal);
  ASSERT_TRUE(terminal.PumpUntil([&] { return CallTimerSeconds(terminal) > gone + 1; }, 10000))
      << Screen();
  EXPECT_TRUE(ScreenShows(terminal, "Press ESC when your call is done."));
  terminal.Send("\x1b");
  ASSERT_TRUE(Shows("Press F1 to save/end call.", 10000)) << Screen();
  terminal.Send("\x1bOP");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 10000));
  EXPECT_NE(dir.Read("vxtr.log").find("  Telephone number: 555-0111"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(EndProgram());
}

// While the far end rings the program sleeps on the control socket and
// the clock. Then the phone program ends: the user is told why, and the
// list comes back.
TEST_F(SipLineProgram, ARingingCallSleepsAndAPhoneLostBeforeTheAnswerIsTold) {
  ASSERT_NO_FATAL_FAILURE(StartPhones({.user = "5550111"}));
  ASSERT_NO_FATAL_FAILURE(StartProgram(PhoneControl()));
  terminal.Send("\r");
  ASSERT_TRUE(Shows("Ringing...", 10000)) << Screen();
  const long cpuBefore = terminal.CpuTicks();
  terminal.PumpFor(3000);
  EXPECT_TRUE(ScreenShows(terminal, "Ringing..."));
  EXPECT_LE(terminal.CpuTicks() - cpuBefore, ::sysconf(_SC_CLK_TCK) * 3 / 20);  // under 5%
  const std::string address = "127.0.0.1:" + std::to_string(phone->ControlPort());
  phone->Stop();
  ASSERT_TRUE(Shows("The connection to the SIP phone at " + address, 10000)) << Screen();
  EXPECT_TRUE(ScreenShows(terminal, "the other side closed the connection")) << Screen();
  EXPECT_TRUE(ScreenShows(terminal, "baresip -d again.")) << Screen();
  terminal.Send(" ");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 10000));
  ASSERT_NO_FATAL_FAILURE(EndProgram());
}

// A far end that lets it ring and then refuses (486 Busy Here), and a
// number nobody has there (404 Not Found): each is redialled. The program
// shows the ringing about a second after the dial, once it has asked the
// phone; the refusal 5 seconds after the far end rang leaves a slow
// (sanitizer) build room to show it.
TEST_F(SipLineProgram, AFarEndThatDoesNotAnswerIsRedialled) {
  ASSERT_NO_FATAL_FAILURE(StartPhones({.user = "5550111", .rejectAfterSeconds = 5}));
  ASSERT_NO_FATAL_FAILURE(StartProgram(PhoneControl()));
  terminal.Send("\r");
  ASSERT_TRUE(Shows("Ringing...", 10000)) << Screen() << phone->Log() << far->Log();
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 25, " Busy!"); }, 15000));
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 13, " Try #2 "); }, 10000));
  terminal.Send("\x1b");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 15000));

  terminal.PressKey(VTERM_KEY_DOWN);  // Someone Else, 555-0999: no such user there
  terminal.Send("\r");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 25, " No answer."); }, 15000))
      << Screen();
  EXPECT_TRUE(RowShows(terminal, 10, "Someone Else"));
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 13, " Try #2 "); }, 10000));
  terminal.Send("\x1b");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 15000));
  ASSERT_NO_FATAL_FAILURE(EndProgram());
}

TEST_F(SipLineProgram, AnIncomingCallNamesItsEntry) {
  ASSERT_NO_FATAL_FAILURE(StartPhones({.user = "5550111"}));
  ASSERT_NO_FATAL_FAILURE(StartProgram(PhoneControl()));
  std::unique_ptr<SipControl> farControl =
      SipControl::Open(SipControlAddress{"127.0.0.1", far->ControlPort()});
  farControl->Send(SipCommandKind::Dial,
                   "sip:voxtrel@127.0.0.1:" + std::to_string(phone->SipPort()));
  ASSERT_TRUE(Shows("Incoming call from Far End", 15000)) << phone->Log();
  terminal.Send("\r");
  ASSERT_TRUE(Shows("Call timer:", 10000));
  terminal.Send("\x1b");  // the call is done
  ASSERT_TRUE(Shows("Press F1 to save/end call.", 10000));
  terminal.Send("\x1bOP");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 10000));
  const std::string log = dir.Read("vxtr.log");
  EXPECT_NE(log.find("Far End"), std::string::npos) << log;
  EXPECT_NE(log.find("  Telephone number: " + far->Address()), std::string::npos) << log;

  // A caller no entry knows is named by its address; Esc rejects the call.
  BaresipProcess stranger(dir / "stranger", {.user = "7770123"});
  ASSERT_TRUE(stranger.Started()) << stranger.Log();
  SipControl::Open(SipControlAddress{"127.0.0.1", stranger.ControlPort()})
      ->Send(SipCommandKind::Dial, phone->Address());
  ASSERT_TRUE(Shows("Incoming call from " + stranger.Address(), 15000)) << Screen();
  terminal.Send("\x1b");
  // The list stands beside the offer: the offer's end is its window gone,
  // once the phone has taken the hang-up (keys typed before are used up).
  ASSERT_TRUE(
      terminal.PumpUntil([&] { return !ScreenShows(terminal, "Incoming call from"); }, 10000));
  ASSERT_TRUE(terminal.PumpUntil(
      [&] { return stranger.Log().find("session closed: 486") != std::string::npos; }, 10000))
      << stranger.Log();
  ASSERT_NO_FATAL_FAILURE(EndProgram());
}

TEST_F(SipLineProgram, TonesAfterTheNumberAndTypedInTheTimerReachTheFarEnd) {
  number = "555-0111~12#";
  ASSERT_NO_FATAL_FAILURE(StartPhones({.user = "5550111", .autoAnswer = true}));
  ASSERT_NO_FATAL_FAILURE(StartProgram(PhoneControl(), /*keypadTones=*/1));
  terminal.Send("\r");
  ASSERT_TRUE(Shows("Press ESC when your call is done.", 20000)) << phone->Log();
  terminal.Send("7");
  auto received = [&](char digit) {
    return far->Log().find(std::string("received event: '") + digit + "' (end=1)") !=
           std::string::npos;
  };
  ASSERT_TRUE(terminal.PumpUntil(
      [&] { return received('1') && received('2') && received('#') && received('7'); }, 15000))
      << far->Log();
  terminal.Send("\x1b");
  ASSERT_TRUE(Shows("Press F1 to save/end call.", 10000));
  terminal.Send("\x1bOP");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 10000));
  ASSERT_NO_FATAL_FAILURE(EndProgram());
}

// A control socket that is no baresip: it answers the question for
// accounts, then sends what it was given, and holds the connection until
// the program closes it.
class HostilePeer {
 public:
  explicit HostilePeer(std::string bytes) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::listen(listener_, 4);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, bytes = std::move(bytes)] { Serve(bytes); });
  }
  ~HostilePeer() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  int Port() const { return port_; }

 private:
  void Serve(const std::string& bytes) {
    const int peer = ::accept(listener_, nullptr, nullptr);
    if (peer < 0) return;
    char buffer[512];
    if (::read(peer, buffer, sizeof buffer) > 0) {  // the question for accounts
      const std::string answer = EncodeNetstring(
          R"({"response":true,"ok":true,"data":"--- User Agents (1) ---","token":"1"})");
      (void)!::write(peer, answer.data(), answer.size());
      (void)!::write(peer, bytes.data(), bytes.size());
    }
    pollfd until{peer, POLLIN, 0};
    while (::poll(&until, 1, 20000) == 1 && ::read(peer, buffer, sizeof buffer) > 0) {
    }
    ::close(peer);
  }

  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Malformed JSON is passed over, and an escape sequence in a caller's
// address reaches the screen as plain characters, never as a command to
// the terminal.
TEST_F(SipLineProgram, WhatTheSocketSendsCannotDriveTheTerminal) {
  HostilePeer peer(
      EncodeNetstring(R"({"event":true,"type":)") + EncodeNetstring("\x01\xff") +
      EncodeNetstring(R"({"event":true,"type":"CALL_INCOMING","class":"call","id":"1",)"
                      R"("peeruri":"sip:\u001b[2J\u001b]0;owned\u0007mallory@host"})"));
  ASSERT_NO_FATAL_FAILURE(StartProgram("sip:127.0.0.1:" + std::to_string(peer.Port())));
  const size_t before = terminal.BytesShown();
  ASSERT_TRUE(Shows("Incoming call from sip:[2J]0;ownedmallory@host", 10000)) << Screen();
  const std::string shown = terminal.OutputFrom(before);
  EXPECT_EQ(shown.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(shown.find("owned\x07"), std::string::npos);
  terminal.Send("\x1b");
  ASSERT_TRUE(
      terminal.PumpUntil([&] { return !ScreenShows(terminal, "Incoming call from"); }, 10000));
  ASSERT_NO_FATAL_FAILURE(EndProgram());
}

// What VOXTREL_COM1 holds, and what the program is to tell of it ("PORT"
// stands for a free port nobody listens on).
struct Unreachable {
  std::string value;
  std::vector<std::string> told;
};

std::string WithPort(std::string text, const std::string& port) {
  if (const size_t at = text.find("PORT"); at != std::string::npos && text != "sip:HOST:PORT")
    text.replace(at, 4, port);
  return text;
}

void PrintTo(const Unreachable& unreachable, std::ostream* out) { *out << unreachable.value; }

class SipLineUnreachable : public SipLineProgram,
                           public ::testing::WithParamInterface<Unreachable> {};

TEST_P(SipLineUnreachable, IsToldAndTheListGoesOn) {
  const std::string nobody = std::to_string(FreeLoopbackPort());
  ASSERT_NO_FATAL_FAILURE(StartProgram(WithPort(GetParam().value, nobody)));
  terminal.Send("\r");
  ASSERT_TRUE(Shows(WithPort(GetParam().told.front(), nobody), 10000)) << Screen();
  for (const std::string& text : GetParam().told)
    EXPECT_TRUE(ScreenShows(terminal, WithPort(text, nobody))) << text << "\n" << Screen();
  terminal.Send(" ");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 10000));
  ASSERT_NO_FATAL_FAILURE(EndProgram());
}

INSTANTIATE_TEST_SUITE_P(
    Values, SipLineUnreachable,
    ::testing::Values(
        Unreachable{"sip:127.0.0.1:PORT", {"No SIP phone answers at 127.0.0.1:PORT", "baresip -d"}},
        Unreachable{"sip:127.0.0.1:99999", {"\"sip:127.0.0.1:99999\"", "sip:HOST:PORT"}}));

}  // namespace
}  // namespace vox::test
