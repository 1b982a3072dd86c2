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

// What identification programs and telephony daemons ask a phone first:
// every answer line in a CR LF pair of its own, as 27.007 frames them, and
// a test form ("=?") for each command it takes.
TEST(PhoneModem, TellsWhoItIsAndHowItStands) {
  struct Case {
    const char* line;
    std::vector<std::string> lines;  // the information lines before OK; "ERROR" for a refusal
  };
  const Case cases[] = {
      {"AT+CGMI", {"Voxtrel"}},
      {"AT+CGMM", {"Voxtrel Phone Simulator"}},
      {"AT+GMM", {"Voxtrel Phone Simulator"}},
      {"AT+CGMR", {"1.0"}},
      {"AT+CGSN", {"352099001761481"}},
      {"ATI", {"Voxtrel", "Voxtrel Phone Simulator", "1.0"}},
      {"ATI4", {"Voxtrel Phone Simulator"}},
      {"AT+CGMM=?", {}},
      {"AT+CPIN?", {"+CPIN: READY"}},
      {"AT+CFUN?", {"+CFUN: 1"}},
      {"AT+CFUN=?", {"+CFUN: (0,1,4),(0,1)"}},
      {"AT+CFUN=1", {}},
      {"AT+CFUN=2", {"ERROR"}},
      {"AT+CREG?", {"+CREG: 0,1"}},
      {"AT+CREG=2", {}},
      {"AT+CREG?", {R"(+CREG: 2,1,"00C3","0010")"}},
      {"AT+COPS?", {"+COPS: 0,0,\"Voxtrel Network\""}},
      {"AT+COPS=3,2", {}},
      {"AT+COPS?", {"+COPS: 0,2,\"00101\""}},
      {"AT+CSQ", {"+CSQ: 20,99"}},
      {"AT+CSQ=?", {"+CSQ: (0-31,99),(0-7,99)"}},
      {"AT+CBC", {"+CBC: 0,80"}},
      {"AT+CSCS?", {"+CSCS: \"IRA\""}},
      {"AT+CSCS=?", {R"(+CSCS: ("IRA","GSM","UCS2"))"}},
      {"AT+CSCS=\"GSM\"", {}},
      {"AT+CSCS?", {"+CSCS: \"GSM\""}},
      {"AT+CSCS=\"KOI8\"", {"ERROR"}},
      {"AT+CRC=?", {"+CRC: (0,1)"}},
      {"AT+CRC=1", {}},
      {"AT+CRC?", {"+CRC: 1"}},
      {"AT+CLIP?", {"+CLIP: 0,1"}},
      {"AT+CLCC=?", {}},
      {"AT+VTS=?", {"+VTS: (0-9,#,*,A-D)"}},
      {"AT+CMEE=?", {"+CMEE: (0-2)"}},
      {"AT+CGMI;+CGSN", {"Voxtrel", "352099001761481"}},  // two to a line
      {"ATE0V1+CPIN?", {"+CPIN: READY"}},
      {"AT+MODE=2", {"ERROR"}},
      {"AT+CLCC?", {"ERROR"}},
  };
  PhoneBench bench;
  bench.Send("ATE0");
  for (const Case& c : cases) {
    std::string answer;
    for (const std::string& line : c.lines)
      answer += line == "ERROR" ? kError : "\r\n" + line + "\r\n";
    if (c.lines.empty() || c.lines[0] != "ERROR") answer += kOk;
    EXPECT_EQ(bench.Send(c.line), answer) << c.line;
  }
  // Errors in words after AT+CMEE=2: a command it lacks, and one it has refused now.
  bench.Send("AT+CMEE=2");
  EXPECT_EQ(bench.Send("AT+MODE=2"), "\r\n+CME ERROR: operation not supported\r\n");
  bench.Send("AT+CMEE=1");
  EXPECT_EQ(bench.Send("AT+VTS=1"), "\r\n+CME ERROR: 3\r\n");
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

  // A call that is not answered gets no OK: its result is the dial's final
  // one, and a command sent meanwhile is answered after it.
  EXPECT_EQ(bench.Send("ATD5550117;"), "");
  bench.modem.Receive("AT\r");
  EXPECT_EQ(bench.After(2000), "\r\nBUSY\r\n" + kOk);
  EXPECT_EQ(bench.modem.PhoneCallState(), std::nullopt);
  EXPECT_EQ(bench.Send("ATD5550118;"), "");
  EXPECT_EQ(bench.After(30000), "\r\nNO ANSWER\r\n");
  ModemRules unreachable = *ProfileRules("phone");
  unreachable.byLastDigit = {{'3', DialOutcome::NoCarrier}, {'6', DialOutcome::NoDialtone}};
  PhoneBench other(unreachable);
  other.Send("ATE0");
  EXPECT_EQ(other.Send("ATD5550113;"), "");
  EXPECT_EQ(other.After(1000), "\r\nNO CARRIER\r\n");
  EXPECT_EQ(other.Send("ATD5550116;"), "");
  EXPECT_EQ(other.After(1000), "\r\nNO DIALTONE\r\n");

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
  // The caller's number only after AT+CLIP=1, and +CRING after AT+CRC=1.
  EXPECT_EQ(bench.After(5000), "\r\nRING\r\n");
  bench.Send("AT+CLIP=1");
  EXPECT_EQ(bench.After(2700), "\r\nRING\r\n\r\n+CLIP: \"+4930123\",145\r\n");
  bench.Send("AT+CRC=1");
  EXPECT_EQ(bench.After(2700), "\r\n+CRING: VOICE\r\n\r\n+CLIP: \"+4930123\",145\r\n");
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

// A ring that falls due while a command waits for its answer comes after
// that answer: a client takes whatever comes between its command and the
// final result for a line of the answer. A dial made before the call came
// in takes the phone's one call: no rings then.
TEST(PhoneModem, RingsBetweenAnswersNeverInsideOne) {
  ModemRules rules = *ProfileRules("phone");
  rules.replyDelayMs = 300;
  rules.replyJitterMs = 0;
  rules.phone->incoming = PhoneRules::Incoming{"5550111", 1000};
  PhoneBench bench(rules);
  bench.Send("ATE0");
  bench.After(600);  // 900 ms: the command's answer is due at 1200, the ring at 1000
  bench.modem.Receive("AT+CGMI\r");
  EXPECT_EQ(bench.After(600), "\r\nVoxtrel\r\n" + kOk + "\r\nRING\r\n");

  rules.phone->incoming->atMs = 5000;
  PhoneBench dialling(rules);
  dialling.Send("ATE0");
  EXPECT_EQ(dialling.Send("ATD5550110;"), kOk);
  EXPECT_EQ(dialling.After(10000), "");
  EXPECT_EQ(dialling.modem.PhoneCallState(), 0);
}

}  // namespace
}  // namespace vox::sim
