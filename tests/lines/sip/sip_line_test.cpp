// The SIP phone as a line of the call engine, against two real baresip
// processes: the events a call gives, tones after the answer, the phone's
// refusal and its lost connection.

#include "lines/sip/sip_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "baresip_process.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

using std::chrono::steady_clock;

MonoTime Now() {
  return MonoTime(std::chrono::duration_cast<std::chrono::milliseconds>(
      steady_clock::now().time_since_epoch()));
}

// Pumps the line (sleeping in poll on its descriptor) until an event of
// kind comes or the time is over; every event seen is kept in seen.
bool PumpUntil(SipLine& line, LineEventKind kind, std::vector<LineEvent>& seen,
               int timeoutMs = 10000) {
  const auto until = steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (steady_clock::now() < until) {
    for (LineEvent& event : line.Pump(Now())) {
      seen.push_back(event);
      if (event.kind == kind) return true;
    }
    std::vector<pollfd> fds;
    for (int fd : line.WaitFds()) fds.push_back({fd, POLLIN, 0});
    ::poll(fds.data(), fds.size(), 100);
  }
  return false;
}

struct Phones {
  explicit Phones(const BaresipOptions& farEnd)
      : far(dir / "far", farEnd),
        phone(dir / "phone",
              {.user = "voxtrel", .domain = "127.0.0.1:" + std::to_string(far.SipPort())}) {}
  std::unique_ptr<SipLine> Line(int tildeSeconds = 1) {
    return std::make_unique<SipLine>(
        SipControl::Open(SipControlAddress{"127.0.0.1", phone.ControlPort()}), tildeSeconds);
  }
  TempDir dir;
  BaresipProcess far;
  BaresipProcess phone;
};

TEST(SipLineEvents, ACallRingsIsAnsweredTakesTonesAndIsHungUpOn) {
  Phones phones({.user = "5550111", .autoAnswer = true, .hangUpAfterSeconds = 4});
  ASSERT_TRUE(phones.far.Started() && phones.phone.Started());
  std::unique_ptr<SipLine> line = phones.Line();
  std::vector<LineEvent> seen;
  line->Send({LineCommandKind::Dial, "555-0111~4|5"}, Now());
  ASSERT_TRUE(PumpUntil(*line, LineEventKind::Answered, seen));
  EXPECT_EQ(seen.front().kind, LineEventKind::Dialled);
  ASSERT_TRUE(PumpUntil(*line, LineEventKind::WaitsForKey, seen));
  line->Send({LineCommandKind::Proceed, ""}, Now());
  line->Send({LineCommandKind::SendTones, "9"}, Now());
  ASSERT_TRUE(PumpUntil(*line, LineEventKind::RemoteHungUp, seen));
  for (char digit : {'4', '5', '9'})
    EXPECT_NE(phones.far.Log().find(std::string("received event: '") + digit + "' (end=1)"),
              std::string::npos)
        << digit;
}

TEST(SipLineEvents, ABusyFarEndAndAnUnknownNumber) {
  struct Case {
    std::string number;
    LineEventKind end;
  };
  Phones phones({.user = "5550111", .rejectAfterSeconds = 2});
  ASSERT_TRUE(phones.far.Started() && phones.phone.Started());
  std::unique_ptr<SipLine> line = phones.Line();
  for (const Case& c :
       {Case{"5550111", LineEventKind::Busy}, Case{"5550999", LineEventKind::NoAnswer}}) {
    std::vector<LineEvent> seen;
    line->Send({LineCommandKind::Dial, c.number}, Now());
    ASSERT_TRUE(PumpUntil(*line, c.end, seen)) << c.number;
  }
}

// A call hung up and the next dialled at once: the phone tells that the
// first one closed after the new dial went out. That is no end of the new
// call, which rings.
TEST(SipLineEvents, TheCloseOfACallHungUpIsNoEndOfTheNext) {
  Phones phones({.user = "5550111"});
  ASSERT_TRUE(phones.far.Started() && phones.phone.Started());
  std::unique_ptr<SipLine> line = phones.Line();
  std::vector<LineEvent> seen;
  line->Send({LineCommandKind::Dial, "5550111"}, Now());
  ASSERT_TRUE(PumpUntil(*line, LineEventKind::Ringing, seen));
  line->Send({LineCommandKind::HangUp, ""}, Now());
  line->Send({LineCommandKind::Dial, "5550111"}, Now());
  seen.clear();
  ASSERT_TRUE(PumpUntil(*line, LineEventKind::Ringing, seen));
  for (const LineEvent& event : seen)
    EXPECT_TRUE(event.kind == LineEventKind::Dialled || event.kind == LineEventKind::Ringing)
        << static_cast<int>(event.kind) << " " << event.words;
}

TEST(SipLineEvents, AnIncomingCallIsOfferedAndGoneWhenTheCallerGivesUp) {
  Phones phones({.user = "5550111"});
  ASSERT_TRUE(phones.far.Started() && phones.phone.Started());
  std::unique_ptr<SipLine> line = phones.Line();
  std::unique_ptr<SipControl> far =
      SipControl::Open(SipControlAddress{"127.0.0.1", phones.far.ControlPort()});
  far->Send(SipCommandKind::Dial, phones.phone.Address());
  std::vector<LineEvent> seen;
  ASSERT_TRUE(PumpUntil(*line, LineEventKind::Incoming, seen));
  EXPECT_EQ(seen.back().number, phones.far.Address());
  far->Send(SipCommandKind::HangUp);
  ASSERT_TRUE(PumpUntil(*line, LineEventKind::IncomingGone, seen));
}

TEST(SipLineEvents, APhoneThatGoesAwayIsLost) {
  Phones phones({.user = "5550111"});
  ASSERT_TRUE(phones.far.Started() && phones.phone.Started());
  std::unique_ptr<SipLine> line = phones.Line();
  phones.phone.Stop();
  std::vector<LineEvent> seen;
  ASSERT_TRUE(PumpUntil(*line, LineEventKind::Lost, seen));
  EXPECT_TRUE(line->WaitFds().empty());
}

TEST(SipControl, APhoneThatCannotBeUsedIsToldByAddress) {
  TempDir dir;
  BaresipProcess bare(dir / "bare", {.user = "x", .withAccount = false});
  ASSERT_TRUE(bare.Started()) << bare.Log();
  const int nobody = FreeLoopbackPort();
  struct Case {
    int port;
    std::vector<std::string> told;
  };
  const std::vector<Case> cases = {
      {bare.ControlPort(),
       {"The SIP phone at 127.0.0.1:" + std::to_string(bare.ControlPort()) + " has no account",
        "baresip -d"}},
      {nobody,
       {"No SIP phone answers at 127.0.0.1:" + std::to_string(nobody) + " (Connection refused)",
        "baresip -d", "ctrl_tcp", "ctrl_tcp_listen 127.0.0.1:" + std::to_string(nobody)}},
  };
  for (const Case& c : cases) {
    try {
      SipControl::Open(SipControlAddress{"127.0.0.1", c.port});
      ADD_FAILURE() << c.port << " was opened";
    } catch (const SipUnavailable& unavailable) {
      for (const std::string& text : c.told)
        EXPECT_NE(std::string(unavailable.what()).find(text), std::string::npos)
            << unavailable.what();
    }
  }
}

// A phone that never answers the dial command is taken as dialling after
// 8 seconds on the line's clock, as a phone that answers late may be; Esc
// meanwhile ends the attempt.
TEST(SipLineEvents, ADialWithoutAnAnswerIsDiallingAfterEightSeconds) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  SipLine line(SipControl::Open(SipControlAddress{"127.0.0.1", ntohs(address.sin_port)}, 100), 1);
  const int peer = ::accept(listener, nullptr, nullptr);
  const MonoTime start{std::chrono::seconds(100)};
  line.Send({LineCommandKind::Dial, "5550111"}, start);
  EXPECT_TRUE(line.Pump(start + std::chrono::milliseconds(7999)).empty());
  EXPECT_EQ(line.NextWake(), start + std::chrono::seconds(8));
  const std::vector<LineEvent> events = line.Pump(start + std::chrono::seconds(8));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, LineEventKind::Dialled);
  EXPECT_EQ(line.NextWake(), std::nullopt);

  // Esc before the answer: the attempt ends as before the call started.
  const MonoTime again = start + std::chrono::seconds(20);
  line.Send({LineCommandKind::Dial, "5550111"}, again);
  line.Send({LineCommandKind::Cancel, ""}, again);
  const std::vector<LineEvent> cancelled = line.Pump(again + std::chrono::seconds(8));
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_EQ(cancelled[0].kind, LineEventKind::Cancelled);
  EXPECT_EQ(cancelled[0].cancelledTo, CancelledTo::EndAttempt);
  ::close(peer);
  ::close(listener);
}

// A peer on the control port that sends what no phone sends.
TEST(SipControl, AMessagePastTheLimitClosesTheConnection) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  // The peer never answers the question for accounts: the control opens all the same.
  std::unique_ptr<SipControl> control =
      SipControl::Open(SipControlAddress{"127.0.0.1", ntohs(address.sin_port)}, 100);
  const int peer = ::accept(listener, nullptr, nullptr);
  const std::string flood = "99999999:" + std::string(1000, 'x');
  ASSERT_EQ(::write(peer, flood.data(), flood.size()), static_cast<ssize_t>(flood.size()));
  pollfd ready{control->Fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&ready, 1, 5000), 1);
  try {
    control->Read();
    ADD_FAILURE() << "the flood was read";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::Lost);
    EXPECT_NE(std::string(failure.what()).find("a message longer than 65536 bytes"),
              std::string::npos)
        << failure.what();
  }
  EXPECT_EQ(control->Fd(), -1);  // closed
  char bytes[256];
  ssize_t got = 0;
  while ((got = ::read(peer, bytes, sizeof bytes)) > 0) {  // the question for accounts
  }
  EXPECT_EQ(got, 0);  // then the close
  ::close(peer);
  ::close(listener);
}

}  // namespace
}  // namespace vox::test
