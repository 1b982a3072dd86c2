// The simulator's phone profile: the commands of a phone's AT port, the
// call's states over time, calls coming in, and its command-line options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modem_sim/hayes_modem.h"
#include "modem_sim/modem_profile.h"
#include "support/fake_clock.h"

namespace vox::sim {
namespace {

using test::FakeClock;

struct PhoneBench {
  explicit PhoneBench(ModemRules rules = *ProfileRules("phone")) : modem(clock, std::move(rules)) {}
  // Sends the line with CR and gives what is ready 300 ms later (the echo
  // off, so that only the answer shows).
  std::string Send(const std::string& line) {
    modem.Receive(line + "\r");
    return After(300);
  }
  std::string After(int64_t ms) {
    clock.SetNowMs(clock.NowMs() + ms);
    std::string out;
    while (modem.Ready() > 0) out += modem.Take();
    return out;
  }
  FakeClock clock;
  HayesModem modem;
};

const std::string kOk = "\r\nOK\r\n";
const std::string kError = "\r\nERROR\r\n";

TEST(PhoneModem, TakesAPhonesCommandsAndRefusesAModemsOwn) {
  struct Case {
    const char* line;
    std::string answer;
  };
  const Case cases[] = {
      {"AT", kOk},
      {"AT+CMEE=2", kOk},
      {"AT+CLIP=1", kOk},
      {"AT+CLCC", kOk},
      {"AT S8=2 S11=100", kError},
      {"AT S7=45 M1 X4 V1 Q0 L3", kError},
      {"ATM1", kError},
      {"ATL3", kError},
      {"ATX4", kError},
      {"ATD5550110", kError},                                     // a data call
      {"ATA", "\r\nNO CARRIER\r\n"},                              // nobody calls
      {"AT+VTS=1", "\r\n+CME ERROR: operation not allowed\r\n"},  // no call; errors in words
      {"AT+CHUP", kOk},
  };
  PhoneBench bench;
  EXPECT_EQ(bench.Send("ATE0"), "ATE0\r" + kOk);
  for (const Case& c : cases) EXPECT_EQ(bench.Send(c.line), c.answer) << c.line;
}

// Dialling, alerting after 1 s, active after 4 s; tones only while active;
// AT+CHUP ends it. Numbers ending in 7 are busy, in 8 not answered. A slow OK
// (--slow-ok) comes late while the call is dialled already.
TEST(PhoneModem, ListsTheCallsStatesOverTime) {
  PhoneBench bench;
  bench.Send("ATE0");
  EXPECT_EQ(bench.Send("ATD5550110;"), kOk);
  EXPECT_EQ(bench.Send("AT+CLCC"), "\r\n+CLCC: 1,0,2,0,0,\"5550110\",129\r\n" + kOk);
  EXPECT_EQ(bench.Send("ATD5550111;"), kError);  // one call at a time
  bench.After(1000);
  EXPECT_EQ(bench.modem.PhoneCallState(), 3);
  bench.After(3000);
  EXPECT_EQ(bench.modem.PhoneCallState(), 0);
  EXPECT_EQ(bench.Send("AT+VTS=5"), kOk);
  EXPECT_EQ(bench.Send("AT+VTS=\"#\""), kOk);
  EXPECT_EQ(bench.modem.TonesSent(), "5#");
  EXPECT_EQ(bench.Send("AT+CHUP"), kOk);
  EXPECT_EQ(bench.Send("AT+CLCC"), kOk);

  EXPECT_EQ(bench.Send("ATD5550117;"), kOk);
  EXPECT_EQ(bench.After(2000), "\r\nBUSY\r\n");
  EXPECT_EQ(bench.modem.PhoneCallState(), std::nullopt);
  EXPECT_EQ(bench.Send("ATD5550118;"), kOk);
  EXPECT_EQ(bench.After(30000), "\r\nNO ANSWER\r\n");

  ModemRules slow = *ProfileRules("phone");
  slow.slowOkMs = 5000;
  PhoneBench slowBench(slow);
  const int64_t sent = slowBench.clock.NowMs();
  slowBench.modem.Receive("ATD5550110;\r");
  EXPECT_EQ(slowBench.modem.NextOutputMs(), sent + 5000);  // the OK
  EXPECT_EQ(slowBench.modem.PhoneCallState(), 2);          // dialling meanwhile
}

TEST(PhoneModem, RingsForACallComingInAndHangsUpWhenTold) {
  ModemRules rules = *ProfileRules("phone");
  ASSERT_TRUE(ApplyModemOption(
      "--incoming", [] { return std::string("+4930123@5"); }, rules));
  ASSERT_TRUE(ApplyModemOption(
      "--hang-up-after", [] { return std::string("10"); }, rules));
  PhoneBench bench(rules);
  bench.Send("ATE0");
  EXPECT_EQ(bench.After(5000), "\r\nRING\r\n+CLIP: \"+4930123\",145\r\n");
  EXPECT_EQ(bench.modem.PhoneCallState(), 4);
  EXPECT_EQ(bench.Send("ATA"), kOk);
  EXPECT_EQ(bench.After(3000), "");  // no more rings once answered
  EXPECT_EQ(bench.modem.PhoneCallState(), 0);
  EXPECT_EQ(bench.After(7000), "\r\nNO CARRIER\r\n");  // the caller hangs up
  EXPECT_EQ(bench.modem.PhoneCallState(), std::nullopt);

  ModemRules hayes;
  EXPECT_THROW(ApplyModemOption(
                   "--incoming", [] { return std::string("1@5"); }, hayes),
               std::invalid_argument);
  EXPECT_THROW(ApplyModemOption(
                   "--incoming", [] { return std::string("12345"); }, rules),
               std::invalid_argument);
}

}  // namespace
}  // namespace vox::sim
