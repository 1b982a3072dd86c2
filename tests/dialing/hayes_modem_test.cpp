// The Hayes modem model: what it answers, when, and what it records.
#include "modem_sim/hayes_modem.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "dial_rig.h"
#include "modem_sim/modem_profile.h"
#include "support/fake_clock.h"

namespace vox::sim {
namespace {

using test::FakeClock;

// Pairs one modem with a fake clock, so that time passes only when a test moves it. The clock is
// declared before the modem because members are built in that order and the modem's constructor
// takes the clock.
struct ModemBench {
  explicit ModemBench(ModemRules rules = {}) : modem(clock, std::move(rules)) {}
  // Sends each line with CR, lets every reply come, and gives all output.
  std::string Exchange(const std::vector<std::string>& lines) {
    std::string out;
    // Each line is answered in full before the next is sent. Sent together, a line after a dial
    // command would abort the dial, since a character that arrives while the modem dials ends it.
    for (const std::string& line : lines) {
      modem.Receive(line + "\r");
      out += Drain();
    }
    return out;
  }
  // Moves the clock straight to each output that is due and takes it, so afterwards the clock
  // stands at the time of the last reply. One Take may give only part of what is ready, hence the
  // inner loop. NextOutputMs does not count bytes that are ready already, so the loop at the end
  // picks up output with nothing due after it, such as the echo of a line sent under ATQ1.
  std::string Drain() {
    std::string out;
    for (std::optional<int64_t> next = modem.NextOutputMs(); next; next = modem.NextOutputMs()) {
      clock.SetNowMs(*next);
      while (modem.Ready() > 0) out += modem.Take();
    }
    while (modem.Ready() > 0) out += modem.Take();
    return out;
  }
  FakeClock clock;
  HayesModem modem;
};

TEST(HayesModem, AnswersCommandLinesAsAHayesModemDoes) {
  struct Case {
    std::vector<std::string> lines;
    std::string output;
  };
  // Each row starts with a fresh modem that echoes, so the line and its CR come back first, and
  // ATE0 itself is still echoed. A setting already governs the answer to its own line: ATV0 is
  // answered "0" and CR, ATQ1 not at all. A register is printed with three digits, 45 as 045,
  // ahead of the result. One command that is refused, such as S7=256, makes the answer ERROR.
  const Case cases[] = {
      {{"AT"}, "AT\r\r\nOK\r\n"},
      {{"at"}, "at\r\r\nOK\r\n"},
      {{"ATV0"}, "ATV0\r0\r"},
      {{"ATE0", "AT"}, "ATE0\r\r\nOK\r\n\r\nOK\r\n"},
      {{"ATQ1", "AT"}, "ATQ1\rAT\r"},
      {{"ATE0V0", "ATS7=45S7?"}, "ATE0V0\r0\r045\r\n0\r"},
      {{"ATE0", "AT S7=45 S7?"}, "ATE0\r\r\nOK\r\n\r\n045\r\n\r\nOK\r\n"},
      {{"ATE0", "AT S7=45 M1 X4 V1 Q0 L3 &C1"}, "ATE0\r\r\nOK\r\n\r\nOK\r\n"},
      {{"ATE0", "ATS300=1"}, "ATE0\r\r\nOK\r\n\r\nERROR\r\n"},
      {{"ATE0", "ATS7=256"}, "ATE0\r\r\nOK\r\n\r\nERROR\r\n"},
      {{"ATE0", "ATE2"}, "ATE0\r\r\nOK\r\n\r\nERROR\r\n"},
      {{"ATE0", "ATH0^M"}, "ATE0\r\r\nOK\r\n\r\nERROR\r\n"},  // "^" is no command
      {{"ATE0", "ATZ,,"}, "ATE0\r\r\nOK\r\n\r\nERROR\r\n"},
      {{"ATE0", "ATI3"}, "ATE0\r\r\nOK\r\n\r\nVoxtrel 2400 Modem 1.0\r\n\r\nOK\r\n"},
      {{"ATE0", "AT+GMM"}, "ATE0\r\r\nOK\r\n\r\nVoxtrel 2400 Modem\r\n\r\nOK\r\n"},
      {{"ATE0", "ATI9"}, "ATE0\r\r\nOK\r\n\r\nERROR\r\n"},
      {{"ATE0", "AT+CGMM"}, "ATE0\r\r\nOK\r\n\r\nERROR\r\n"},  // a phone's, not a modem's
      {{"ATE0", "^MATZ"}, "ATE0\r\r\nOK\r\n\r\nOK\r\n"},       // junk before AT is ignored
      {{"ATE0", "+++", "hello", ""}, "ATE0\r\r\nOK\r\n"},      // lines without AT get no answer
      {{"ATE0",
        "ATQ9\x08"
        "0"},
       "ATE0\r\r\nOK\r\n\r\nOK\r\n"},  // backspace takes the 9 back
  };
  for (const Case& c : cases) {
    ModemBench bench;
    std::string joined;
    for (const std::string& l : c.lines) joined += l + " / ";
    EXPECT_EQ(bench.Exchange(c.lines), c.output) << joined;
  }
}

TEST(HayesModem, KeepsSettingsAndRegistersUntilReset) {
  ModemBench bench;
  // Several commands share one line and all take effect. A register takes values up to 255; the
  // table above has 256 refused.
  bench.Exchange({"ATE0 V0 Q0 S8=5 S11=255"});
  EXPECT_FALSE(bench.modem.Echo());
  EXPECT_FALSE(bench.modem.Verbose());
  EXPECT_EQ(bench.modem.Register(8), 5);
  EXPECT_EQ(bench.modem.Register(11), 255);
  EXPECT_EQ(bench.Exchange({"ATZ"}), "\r\nOK\r\n");  // the answer comes in the reset form
  EXPECT_TRUE(bench.modem.Echo());
  EXPECT_TRUE(bench.modem.Verbose());
  EXPECT_EQ(bench.modem.Register(8), 2);
  // AT&F also brings S8 back from 7 to its default of 2, as ATZ did.
  bench.Exchange({"ATS8=7", "AT&F"});
  EXPECT_EQ(bench.modem.Register(8), 2);
}

TEST(HayesModem, EchoAtOnceAndReplyAfterTheDelay) {
  ModemBench bench(test::Rules([](ModemRules& r) {
    r.replyDelayMs = 300;
    // Without jitter the reply time is exact, so the checks can tell 299 ms, with nothing ready,
    // from 300 ms, with all six bytes there.
    r.replyJitterMs = 0;
  }));
  int64_t t0 = bench.clock.NowMs();
  bench.modem.Receive("AT\r");
  // The echo has no delay. Taking it here leaves only the reply to be counted below.
  EXPECT_EQ(bench.modem.Take(), "AT\r");
  EXPECT_EQ(bench.modem.NextOutputMs(), t0 + 300);
  bench.clock.SetNowMs(t0 + 299);
  EXPECT_EQ(bench.modem.Ready(), 0u);
  bench.clock.SetNowMs(t0 + 300);
  EXPECT_EQ(bench.modem.Ready(), 6u);
  EXPECT_EQ(bench.modem.Take(), "\r\nOK\r\n");
  EXPECT_EQ(bench.modem.NextOutputMs(), std::nullopt);
}

// Commands written one right after the other are answered in their order,
// however the time to answer varies: a hang-up's ERROR never comes before
// the OK of the listing asked just before it.
TEST(HayesModem, AnswersCommandsInTheOrderTheyCame) {
  ModemRules rules = *ProfileRules("phone");
  // Refusing the second command gives the two commands different answers; with OK for both, a swap
  // would go unseen.
  rules.refused = {"+CHUP"};
  ModemBench bench(rules);
  bench.Exchange({"ATE0"});
  std::string out;
  // Both commands are written before anything is drained, so two answers are pending at once. Four
  // rounds give the varying delays several chances to swap them.
  for (int pair = 0; pair < 4; ++pair) {
    bench.modem.Receive("AT\r");
    bench.modem.Receive("AT+CHUP\r");
    out += bench.Drain();
  }
  std::string inOrder;
  for (int pair = 0; pair < 4; ++pair) inOrder += "\r\nOK\r\n\r\nERROR\r\n";
  EXPECT_EQ(out, inOrder);
}

TEST(HayesModem, RecordsWhatItReceivedWithTimes) {
  ModemBench bench;
  int64_t t0 = bench.clock.NowMs();
  bench.modem.Receive("AT");
  bench.clock.AdvanceMs(10);
  bench.modem.Receive("H0\rATZ");
  bench.clock.AdvanceMs(20);
  bench.modem.Receive("\r");
  // The log has one entry for each Receive call, while Lines has one for each CR. The second write
  // ends one line and begins the next, so three writes make two lines. A line bears the time of
  // its CR: "ATZ" began at t0 + 10 but is stamped t0 + 30.
  ASSERT_EQ(bench.modem.Log().size(), 3u);
  EXPECT_EQ(bench.modem.Log()[1].ms, t0 + 10);
  EXPECT_EQ(bench.modem.Log()[1].bytes, "H0\rATZ");
  EXPECT_EQ(bench.modem.AllReceived(), "ATH0\rATZ\r");
  ASSERT_EQ(bench.modem.Lines().size(), 2u);
  EXPECT_EQ(bench.modem.Lines()[0].text, "ATH0");
  EXPECT_EQ(bench.modem.Lines()[0].ms, t0 + 10);
  EXPECT_EQ(bench.modem.Lines()[1].text, "ATZ");
  EXPECT_EQ(bench.modem.Lines()[1].ms, t0 + 30);
}

TEST(HayesModem, DialResultsFollowTheRules) {
  ModemRules rules;
  rules.byLastDigit = {{'7', DialOutcome::Busy},
                       {'3', DialOutcome::NoCarrier},
                       {'6', DialOutcome::NoDialtone},
                       {'1', DialOutcome::Connect},
                       {'8', DialOutcome::NoAnswer}};
  // Used when the last digit is not in the table, as with 5550102, and when the command has no
  // digit at all.
  rules.defaultOutcome = DialOutcome::NoCarrier;
  struct Case {
    std::string setup;
    std::string dial;
    std::string result;
    // Kept apart from onlineAfter because a dial that ends in ";" leaves the line off hook with
    // the modem still taking commands, while a connection sets both.
    bool offHookAfter;
    bool onlineAfter;
  };
  const Case cases[] = {
      {"ATE0", "ATDT5550107", "\r\nBUSY\r\n", false, false},
      {"ATE0", "ATDP5550103", "\r\nNO CARRIER\r\n", false, false},
      {"ATE0", "ATDT555-0106", "\r\nNO DIALTONE\r\n", false, false},
      {"ATE0", "ATDT5550101", "\r\nCONNECT 2400\r\n", true, true},
      {"ATE0", "ATDT5550108", "\r\nNO ANSWER\r\n", false, false},
      {"ATE0", "ATDT5550102", "\r\nNO CARRIER\r\n", false, false},  // the default
      {"ATE0", "ATDT", "\r\nNO CARRIER\r\n", false, false},         // no digit at all
      {"ATE0V0", "ATDT5550107", "7\r", false, false},
      {"ATE0V0", "ATDT5550101", "10\r", true, true},
      {"ATE0V0", "ATDT5550106", "6\r", false, false},
      {"ATE0X0", "ATDT5550107", "\r\nNO CARRIER\r\n", false, false},  // X0: no busy detection
      {"ATE0X3", "ATDT5550106", "\r\nNO CARRIER\r\n", false, false},  // X3: no dial tone detection
      {"ATE0", "ATDT5550107;", "\r\nOK\r\n", true, false},
  };
  for (const Case& c : cases) {
    ModemBench bench(rules);
    bench.Exchange({c.setup});
    int64_t sent = bench.clock.NowMs();
    EXPECT_EQ(bench.Exchange({c.dial}), c.result) << c.dial;
    // Exchange has moved the clock to the moment of the result, so this shows that a dial is never
    // answered at once.
    EXPECT_GE(bench.clock.NowMs(), sent + 100) << c.dial;
    EXPECT_EQ(bench.modem.OffHook(), c.offHookAfter) << c.dial;
    EXPECT_EQ(bench.modem.Online(), c.onlineAfter) << c.dial;
    EXPECT_FALSE(bench.modem.Dialling()) << c.dial;
  }
}

TEST(HayesModem, DiallingTakesDigitAndCommaTime) {
  ModemBench bench(test::Rules([](ModemRules& r) {
    r.replyDelayMs = 100;
    r.replyJitterMs = 0;
    r.toneMsPerDigit = 100;
  }));
  bench.Exchange({"ATE0 S8=3"});
  int64_t t0 = bench.clock.NowMs();
  bench.modem.Receive("ATDT12,3;\r");  // 3 digits and one 3-second pause
  // The reply delay of 100 ms, 3 digits of 100 ms and one comma of S8 = 3 seconds make 3400 ms.
  // The clock has not moved since the CR, so the modem must still be dialling.
  EXPECT_EQ(bench.modem.NextOutputMs(), t0 + 100 + 300 + 3000);
  EXPECT_TRUE(bench.modem.Dialling());
}

TEST(HayesModem, NoCarrierComesWhenTheCarrierWaitIsOver) {
  ModemRules rules;
  rules.byLastDigit = {{'7', DialOutcome::Busy}};
  rules.defaultOutcome = DialOutcome::NoCarrier;
  rules.replyDelayMs = 100;
  rules.replyJitterMs = 0;
  rules.toneMsPerDigit = 100;
  const struct {
    std::string setup;
    std::string dial;
    int64_t resultAfterMs;  // reply delay 100, 7 digits of 100
  } cases[] = {
      {"ATE0 S7=3", "ATDT5550102", 800 + 3000},
      {"ATE0 S7=3", "ATDT5550107", 800},            // busy is heard at once
      {"ATE0 S7=3 X0", "ATDT5550107", 800 + 3000},  // not without busy detection
      {"ATE0 S7=0", "ATDT5550102", 800},
  };
  for (const auto& c : cases) {
    ModemBench bench(rules);
    bench.Exchange({c.setup});
    int64_t sent = bench.clock.NowMs();
    bench.modem.Receive(c.dial + "\r");
    // Echo is off, so the next output is the result itself. S7 counts seconds: with S7=3 a number
    // without carrier is given up after 800 + 3000 = 3800 ms, while S7=0 adds nothing to the 800.
    EXPECT_EQ(bench.modem.NextOutputMs(), sent + c.resultAfterMs) << c.setup << " " << c.dial;
    EXPECT_TRUE(bench.modem.Dialling()) << c.dial;
  }
}

TEST(HayesModem, SemicolonDialStaysOffHookAndLaterDigitsAreTones) {
  ModemBench bench;
  bench.Exchange({"ATE0"});
  EXPECT_EQ(bench.Exchange({"ATDT02125550199;"}), "\r\nOK\r\n");
  EXPECT_TRUE(bench.modem.OffHook());
  EXPECT_EQ(bench.modem.TonesSent(), "");  // dialling the number is no touch tone
  // The line is off hook by now, so the digits of these commands are sent as touch tones.
  // TonesSent gathers them over both commands, "7" and then "123#".
  EXPECT_EQ(bench.Exchange({"ATDT7;", "atdt123#;"}), "\r\nOK\r\n\r\nOK\r\n");
  EXPECT_EQ(bench.modem.TonesSent(), "7123#");
  EXPECT_EQ(bench.Exchange({"ATH0"}), "\r\nOK\r\n");
  EXPECT_FALSE(bench.modem.OffHook());
}

TEST(HayesModem, AnyCharacterWhileDiallingAbortsTheDial) {
  ModemRules rules;
  rules.defaultOutcome = DialOutcome::Busy;
  ModemBench bench(rules);
  bench.Exchange({"ATE0"});
  bench.modem.Receive("ATDT5550107\r");
  // Seven digits take longer than this to dial, so the next bytes arrive in the middle of the
  // dial.
  bench.clock.AdvanceMs(150);
  bench.modem.Receive("ATH0\r");  // the A aborts; "TH0" is no command
  // The abort answers NO CARRIER in place of the BUSY the rules would have given, and the "TH0"
  // that is left gets no answer, as a line without AT.
  EXPECT_EQ(bench.Drain(), "\r\nNO CARRIER\r\n");
  EXPECT_FALSE(bench.modem.OffHook());
  EXPECT_FALSE(bench.modem.Dialling());
}

TEST(HayesModem, NothingOutcomeWaitsUntilAborted) {
  ModemBench bench(test::Rules([](ModemRules& r) { r.defaultOutcome = DialOutcome::Nothing; }));
  bench.Exchange({"ATE0"});
  bench.modem.Receive("ATDT5550100\r");
  // No result is scheduled for this outcome, so Drain would return at once with the modem still
  // dialling. Ten minutes do not end the dial either; the bare CR below does.
  EXPECT_EQ(bench.modem.NextOutputMs(), std::nullopt);
  EXPECT_TRUE(bench.modem.Dialling());
  bench.clock.AdvanceSeconds(600);
  bench.modem.Receive("\r");
  EXPECT_EQ(bench.Drain(), "\r\nNO CARRIER\r\n");
}

TEST(HayesModem, EscapeNeedsGuardTimeBeforeAndAfter) {
  ModemRules rules;
  rules.defaultOutcome = DialOutcome::Connect;
  struct Case {
    const char* name;
    int64_t silenceBeforeMs;
    std::string bytes;
    bool escapes;
  };
  // Online, the pluses are data unless exactly three stand between two silences. 1500 ms before
  // them is enough and 200 ms is not; a CR or a fourth plus straight after spoils the escape.
  const Case cases[] = {
      {"guarded", 1500, "+++", true},
      {"no silence before", 200, "+++", false},
      {"CR straight after", 1500, "+++\r", false},
      {"four pluses", 1500, "++++", false},
  };
  for (const Case& c : cases) {
    ModemBench bench(rules);
    bench.Exchange({"ATE0", "ATDT5550100"});
    // Without a connection the rows would test command mode, where the pluses get no answer, so
    // the test stops here.
    ASSERT_TRUE(bench.modem.Online()) << c.name;
    bench.modem.Receive("data");
    bench.clock.AdvanceMs(c.silenceBeforeMs);
    bench.modem.Receive(c.bytes);
    int64_t lastByte = bench.clock.NowMs();
    std::string out = bench.Drain();
    EXPECT_EQ(out, c.escapes ? "\r\nOK\r\n" : "") << c.name;
    // Five seconds after the last byte the guard time is over, so Online tells the settled state
    // even where no OK came to move the clock. The maximum keeps the clock from being set back.
    bench.clock.SetNowMs(std::max(bench.clock.NowMs(), lastByte + 5000));
    EXPECT_EQ(bench.modem.Online(), !c.escapes) << c.name;
    if (c.escapes) {
      EXPECT_GE(bench.clock.NowMs(), lastByte + 1000) << c.name;
      // The escape leaves the call up and only returns the modem to command mode, so ATH0 is
      // obeyed here and ends the call.
      EXPECT_EQ(bench.Exchange({"ATH0"}), "\r\nOK\r\n") << c.name;
      EXPECT_FALSE(bench.modem.OffHook()) << c.name;
    }
  }

  // In command mode, as while the program prepares it, a modem does not
  // answer the guarded escape at all: it is junk before the next "AT".
  ModemBench idle;
  idle.Exchange({"ATE0"});
  idle.clock.AdvanceMs(1500);
  idle.modem.Receive("+++");
  idle.clock.AdvanceMs(2000);
  EXPECT_EQ(idle.Drain(), "");
  // The pluses are still in front of this command, and it is answered as usual.
  EXPECT_EQ(idle.Exchange({"ATH0"}), "\r\nOK\r\n");
}

TEST(HayesModem, SplitRepliesComeInTwoReads) {
  ModemBench bench(test::Rules([](ModemRules& r) {
    r.splitReplies = true;
    r.replyDelayMs = 100;
    r.replyJitterMs = 0;
    r.splitGapMs = 50;
  }));
  bench.Exchange({"ATE0"});
  int64_t t0 = bench.clock.NowMs();
  bench.modem.Receive("AT\r");
  bench.clock.SetNowMs(t0 + 100);
  // The first part ends inside the word, so a reader cannot take one read for a whole answer. The
  // rest follows after the 50 ms gap, at t0 + 150.
  EXPECT_EQ(bench.modem.Take(), "\r\nO");
  EXPECT_EQ(bench.modem.Ready(), 0u);
  EXPECT_EQ(bench.modem.NextOutputMs(), t0 + 150);
  bench.clock.SetNowMs(t0 + 150);
  EXPECT_EQ(bench.modem.Take(), "K\r\n");
  // Read late, both parts are there, and still take two reads.
  bench.modem.Receive("AT\r");
  bench.clock.AdvanceMs(1000);
  // Ready counts both parts, 3 + 3 bytes, but one Take gives one part. This is why Drain calls
  // Take until nothing is ready.
  EXPECT_EQ(bench.modem.Ready(), 6u);
  EXPECT_EQ(bench.modem.Take(), "\r\nO");
  EXPECT_EQ(bench.modem.Take(), "K\r\n");
}

// The hayes profile is as strict as hardware; the demo profile takes what a
// tolerant modem takes. Each line after "ATE0", with what each one answers.
TEST(HayesModem, TheHayesProfileRefusesWhatHardwareRefuses) {
  const std::string ok = "\r\nOK\r\n", error = "\r\nERROR\r\n";
  const struct {
    std::string line;
    std::string hayes;
    std::string demo;
  } cases[] = {
      {"AT Y1", error, ok},     // an unknown command letter
      {"AT S40=1", error, ok},  // a register a Hayes modem does not have
      {"At", "", ok},           // "At" is no prefix
      {"aT", "", ok},
      {"at m1 l3", ok, ok},
      {"AT\\N3", error, ok},  // another maker's setting
      {"AT&K3", ok, ok},
      {"AT" + std::string(40, ' '), ok, ok},     // 40 characters after the prefix
      {"AT" + std::string(41, ' '), error, ok},  // 41
  };
  // Both modems get the same line with echo off, so a different answer comes from the profile
  // alone. An empty answer is not a refusal: "At" is not seen as a command line at all, while an
  // unknown command gets ERROR. Blanks count towards the 40 characters.
  for (const auto& c : cases) {
    ModemBench hayes(*ProfileRules("hayes"));
    ModemBench demo(*ProfileRules("demo"));
    hayes.Exchange({"ATE0"});
    demo.Exchange({"ATE0"});
    EXPECT_EQ(hayes.Exchange({c.line}), c.hayes) << c.line;
    EXPECT_EQ(demo.Exchange({c.line}), c.demo) << c.line;
  }
}

// Replies take between 50 and 200 ms and vary; digits take 70 ms by tone and
// 100 ms by pulse; ATZ brings back words and echo.
TEST(HayesModem, TheHayesProfileTakesTheTimeHardwareTakes) {
  // No rules are given, so these are the times of the default ModemRules.
  ModemBench bench;
  std::set<int64_t> delays;
  for (int i = 0; i < 20; ++i) {
    const int64_t sent = bench.clock.NowMs();
    bench.modem.Receive("AT\r");
    // The echo is still unread here, yet NextOutputMs names the time of the reply, because it
    // looks past bytes that are ready.
    const int64_t delay = *bench.modem.NextOutputMs() - sent;
    EXPECT_GE(delay, 50);
    EXPECT_LE(delay, 200);
    delays.insert(delay);
    bench.Drain();
  }
  // Twenty replies must show at least four different delays, so a fixed delay within the range
  // would fail.
  EXPECT_GT(delays.size(), 3u);
  bench.Exchange({"ATE0V0"});
  // Three digits take 3 * 70 = 210 ms by tone and 3 * 100 = 300 ms by pulse; the reply delay of 50
  // to 200 ms comes on top.
  for (const auto& [dial, digitsMs] : {std::pair{"ATDT123;", 210}, std::pair{"ATDP123;", 300}}) {
    const int64_t sent = bench.clock.NowMs();
    bench.modem.Receive(std::string(dial) + "\r");
    const int64_t took = *bench.modem.NextOutputMs() - sent;
    EXPECT_GE(took, digitsMs + 50) << dial;
    EXPECT_LE(took, digitsMs + 200) << dial;
    bench.Drain();
  }
  EXPECT_EQ(bench.Exchange({"ATZ"}), "\r\nOK\r\n");
  EXPECT_TRUE(bench.modem.Echo());
  EXPECT_TRUE(bench.modem.Verbose());
}

// The device options: lines refused for a token, other makers' words, a
// slow OK, a device that goes away.
TEST(HayesModem, DeviceOptionsChangeWhatItAnswers) {
  ModemRules refusing;
  // A token is matched without regard to case or blanks, so "m1" also refuses "M 1". One match
  // refuses the whole line: S11=100 falls with S8=2.
  refusing.refused = {"S8", "m1"};
  ModemBench refuser(refusing);
  refuser.Exchange({"ATE0"});
  EXPECT_EQ(refuser.Exchange({"AT S8=2 S11=100"}), "\r\nERROR\r\n");
  EXPECT_EQ(refuser.Exchange({"AT S7=45 M 1 X4"}), "\r\nERROR\r\n");  // blanks do not hide it
  EXPECT_EQ(refuser.Exchange({"AT S7=45 X4"}), "\r\nOK\r\n");
  ModemRules refusingAll;
  // This token begins every command line, so each one is refused. The echo still comes, as
  // refusing changes the answer alone.
  refusingAll.refused = {"AT"};
  ModemBench deaf(refusingAll);
  EXPECT_EQ(deaf.Exchange({"AT"}), "AT\r\r\nERROR\r\n");

  ModemRules spaced;
  // The outcomes are the same but told in other words: NO DIAL TONE is three words here, and
  // progress lines such as RINGING may come before the final result.
  spaced.wording = Wording::Spaced;
  spaced.byLastDigit = {{'6', DialOutcome::NoDialtone}, {'1', DialOutcome::Connect}};
  ModemBench vendor(spaced);
  vendor.Exchange({"ATE0"});
  EXPECT_EQ(vendor.Exchange({"ATDT5550106"}), "\r\nNO DIAL TONE\r\n");
  EXPECT_EQ(vendor.Exchange({"ATH0", "ATDT5550102"}),
            "\r\nOK\r\n\r\nRINGING\r\n\r\nVOICE\r\n\r\nNO CARRIER\r\n");
  EXPECT_EQ(vendor.Exchange({"ATDT5550101"}), "\r\nCONNECT 9600/ARQ\r\n");

  ModemRules slow;
  slow.slowOkMs = 1500;
  ModemBench slowBench(slow);
  const int64_t sent = slowBench.clock.NowMs();
  slowBench.modem.Receive("AT\r");
  // The slow OK is due exactly 1500 ms after the CR; the usual varying delay is not added to it.
  EXPECT_EQ(slowBench.modem.NextOutputMs(), sent + 1500);

  ModemRules vanishing;
  vanishing.vanishAfterMs = 3000;
  ModemBench gone(vanishing);
  EXPECT_EQ(gone.Exchange({"AT"}), "AT\r\r\nOK\r\n");
  EXPECT_FALSE(gone.modem.Gone());
  // The first exchange took far less than the 3000 ms, so the device was still there. These three
  // seconds take it past the limit, and from then on not even an echo comes back.
  gone.clock.AdvanceSeconds(3);
  EXPECT_TRUE(gone.modem.Gone());
  EXPECT_EQ(gone.Exchange({"AT"}), "");
}

TEST(HayesModem, LineNoiseAndSilence) {
  ModemBench noisy(test::Rules([](ModemRules& r) { r.lineNoise = true; }));
  // The noise comes between the echo and the reply, so a reader has to find the OK behind it.
  EXPECT_EQ(noisy.Exchange({"ATE0"}), "ATE0\r" + std::string(kLineNoise) + "\r\nOK\r\n");

  ModemBench silent(test::Rules([](ModemRules& r) { r.silent = true; }));
  EXPECT_EQ(silent.Exchange({"ATH0", "AT S8=2 S11=100"}), "");
  // A silent modem gives neither echo nor answer but still records the lines, so a test can check
  // what was sent to it.
  EXPECT_EQ(silent.modem.Lines().size(), 2u);
  EXPECT_EQ(silent.modem.NextOutputMs(), std::nullopt);
}

TEST(HayesModem, DroppingDtrHangsUpSilently) {
  ModemBench bench(test::Rules([](ModemRules& r) { r.defaultOutcome = DialOutcome::Busy; }));
  bench.Exchange({"ATE0"});
  bench.modem.Receive("ATDT5550100\r");
  // The drop comes while the dial is running and discards its pending BUSY. Nothing is reported,
  // unlike an abort by a character, which answers NO CARRIER.
  bench.modem.DropDtr();
  EXPECT_EQ(bench.Drain(), "");
  EXPECT_FALSE(bench.modem.OffHook());
  EXPECT_FALSE(bench.modem.Dialling());
  // The modem takes commands again, and the missing echo shows that ATE0 has outlived the drop.
  EXPECT_EQ(bench.Exchange({"AT"}), "\r\nOK\r\n");
}

}  // namespace
}  // namespace vox::sim
