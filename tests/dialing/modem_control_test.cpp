// Modem control against the in-process Hayes modem with the fake clock.
#include "dialing/modem_control.h"

#include <gtest/gtest.h>

#include <utility>

#include "dial_rig.h"
#include "dialing/dial_string.h"
#include "support/keys.h"

namespace vox::test {
namespace {

using sim::ModemRules;

const std::string kRegisterLine = "AT S8=2 S11=100";
const std::string kInitLine = "AT S7=45 M1 X4 V1 Q0 L3";

std::string Shades(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\u2591";
  return text;
}

TEST(PrepareModem, HangUpThenRegisterLineAtLeastTwoSecondsLaterAfterItsOK) {
  DialRig rig;
  EXPECT_EQ(PrepareModem(rig.ctx), PrepareResult::Done);
  EXPECT_EQ(rig.LineTexts(), (std::vector<std::string>{"ATH0", kRegisterLine, kInitLine}));
  const auto& lines = rig.modem.Lines();
  EXPECT_GE(lines[1].ms - lines[0].ms, 2000);
  EXPECT_EQ(rig.modem.AllReceived(), "ATH0\r" + kRegisterLine + "\r" + kInitLine + "\r");
  EXPECT_EQ(rig.machine.TextAt({25, 1}, 24), " Preparing the modem... ");
  EXPECT_EQ(rig.machine.AttrAt(25, 1), attr::kWhiteOnBlue);
}

TEST(PrepareModem, SuppressedHangUpStartsWithTheRegisterLine) {
  DialRig rig;
  rig.ctx.hangUpSuppressed = true;
  EXPECT_EQ(PrepareModem(rig.ctx), PrepareResult::Done);
  EXPECT_EQ(rig.LineTexts(), (std::vector<std::string>{kRegisterLine, kInitLine}));
}

TEST(PrepareModem, RegisterLineCarriesTildeDelayAndToneLength) {
  struct Case {
    std::string tildeDelay;
    int keypadTones;
    std::string line;
    int tildeWait;  // what a "~" adds to the dial wait
  };
  // S8 is set to the seconds the program waits for each "~", also when the
  // file was edited by hand beyond what the register holds.
  const Case cases[] = {
      {"2", 0, "AT S8=2 S11=100", 2},   {"  9", 1, "AT S8=9 S11=255", 9},
      {"2.6", 0, "AT S8=3 S11=100", 3}, {"300", 0, "AT S8=255 S11=100", 255},
      {"-4", 0, "AT S8=0 S11=100", 0},  {"5 s", 0, "AT S8=5 S11=100", 5},
  };
  for (const Case& c : cases) {
    DialRig rig;
    rig.ctx.hangUpSuppressed = true;
    rig.settings.tildeDelay = c.tildeDelay;
    rig.settings.options.keypadTones = c.keypadTones;
    ReadSettingValues(rig.settings);
    PrepareModem(rig.ctx);
    EXPECT_EQ(rig.LineTexts().front(), c.line) << c.tildeDelay;
    EXPECT_EQ(SendDialString(rig.ctx, "~") - SendDialString(rig.ctx, ""), c.tildeWait)
        << c.tildeDelay;
  }
}

TEST(PrepareModem, InitialisationStringSplitsAtCaretM) {
  struct Case {
    std::string init;
    std::vector<std::string> lines;  // after the register line
    PrepareResult result;            // (none: the modem stays silent and the program ends)
    bool ended;
  };
  const Case cases[] = {
      {"AT&F^MATZ^M AT E1", {"AT&F", "ATZ", "AT E1"}, PrepareResult::Done, false},
      {"^MATZ", {"^MATZ"}, PrepareResult::Done, false},    // a "^M" at the start splits nothing
      {"A^MATZ", {"A^MATZ"}, PrepareResult::Done, false},  // the modem finds "AT" after the junk
      {"ATZ^M", {"ATZ", ""}, PrepareResult::Done, true},   // the CR alone gets no answer
      {"", {""}, PrepareResult::Done, true},
      // A modem refuses "," outside a dial: that is an answer, not silence.
      {"ATZ~~", {"ATZ,,"}, PrepareResult::Refused, false},
      {"AT&F^MATQ9^MATZ", {"AT&F", "ATQ9"}, PrepareResult::Refused, false},  // the rest is left out
  };
  for (const Case& c : cases) {
    DialRig rig;
    rig.ctx.hangUpSuppressed = true;
    rig.settings.initString = c.init;
    bool ended = false;
    try {
      EXPECT_EQ(PrepareModem(rig.ctx), c.result) << c.init;
    } catch (const EndOfRun&) {
      ended = true;
    }
    std::vector<std::string> expected{kRegisterLine};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(rig.LineTexts(), expected) << c.init;
    EXPECT_EQ(ended, c.ended) << c.init;
    EXPECT_EQ(rig.settings.initString, c.init);  // the setting itself is kept
  }
}

TEST(PrepareModem, WaitAfterTheInitialisationStringDependsOnSpeed) {
  struct Case {
    std::string speed;
    int64_t waitMs;
  };
  const Case cases[] = {{"9600", 1000}, {"4800", 1000}, {"2400", 2000}, {"300", 2000}};
  for (const Case& c : cases) {
    DialRig rig;
    rig.ctx.hangUpSuppressed = true;
    rig.settings.baudRate = c.speed;
    ReadSettingValues(rig.settings);
    EXPECT_EQ(PrepareModem(rig.ctx), PrepareResult::Done);
    // The wait, then the first second of the OK wait, which finds the OK.
    EXPECT_EQ(rig.Now() - rig.modem.Lines().back().ms, c.waitMs + 1000) << c.speed;
  }
}

TEST(PrepareModem, EscInEachWaitGivesItsResult) {
  // Timeline with hang-up "ATH0" and init "AT&F^MATZ": ATH0 at 0 (its wait to
  // 1 s, OK wait to 2 s), register line at 2 s, AT&F at 3 s, ATZ at 4 s, the
  // 2-second wait to 6 s, the last OK wait to 7 s.
  struct Case {
    int64_t escAtMs;
    PrepareResult result;
    size_t linesWritten;
  };
  const Case cases[] = {
      {500, PrepareResult::Done, 4},  // only cuts the hang-up command's own wait
      {1500, PrepareResult::CancelledToRestart, 1},
      {2500, PrepareResult::CancelledToRestart, 2},
      {3500, PrepareResult::CancelledToList, 3},
      {4500, PrepareResult::CancelledToList, 4},
      {6500, PrepareResult::CancelledToList, 4},
  };
  for (const Case& c : cases) {
    DialRig rig;
    rig.settings.initString = "AT&F^MATZ";
    rig.PressAfter(c.escAtMs, key::kEsc);
    EXPECT_EQ(PrepareModem(rig.ctx), c.result) << c.escAtMs;
    EXPECT_EQ(rig.modem.Lines().size(), c.linesWritten) << c.escAtMs;
    if (c.result != PrepareResult::Done) {
      EXPECT_EQ(rig.Elapsed(), c.escAtMs);
    }
  }
}

TEST(AwaitOK, FindsOKSplitOverTwoReads) {
  // The O comes in one pass of the wait and the K in a later one.
  ModemRules rules = Rules([](ModemRules& r) {
    r.splitReplies = true;
    r.replyDelayMs = 2500;
    r.splitGapMs = 600;
  });
  DialRig rig(rules);
  rig.settings.initString = "ATE0";
  EXPECT_EQ(PrepareModem(rig.ctx), PrepareResult::Done);
  const auto& lines = rig.modem.Lines();
  EXPECT_EQ(lines[1].ms - lines[0].ms, 3100);  // after the hang-up: both halves read
}

TEST(AwaitOK, AcceptsTheNumericAcknowledgement) {
  // With echo the answer is the echoed line, CR, 0, CR; without echo the
  // modem sends 0 and CR alone, which acknowledges just the same.
  for (const char* setup : {"ATV0\r", "ATE0V0\r"}) {
    DialRig rig;
    rig.modem.Receive(setup);  // the modem answers in digits from now on
    rig.machine.clock.AdvanceSeconds(1);
    rig.modem.Take();
    rig.ctx.hangUpSuppressed = true;
    EXPECT_EQ(PrepareModem(rig.ctx), PrepareResult::Done) << setup;
    const auto& lines = rig.modem.Lines();
    ASSERT_EQ(lines.size(), 3u) << setup;
    EXPECT_EQ(lines[2].ms - lines[1].ms, 1000) << setup;  // acknowledged at the first look
  }
}

// A link whose modem has said answer and nothing more.
class CannedLink : public ModemLink {
 public:
  explicit CannedLink(std::string answer) : answer_(std::move(answer)) {}

 protected:
  void WriteBytes(std::string_view) override {}
  int WaitingBytes() override { return static_cast<int>(answer_.size()); }
  std::string ReadBytes() override { return std::exchange(answer_, ""); }

 private:
  std::string answer_;
};

// An acknowledgement, a refusal (an answer too: the modem is there), or
// nothing that counts (the program ends after the 7 seconds).
TEST(AwaitOK, KnowsTheAcknowledgementFromOtherAnswers) {
  enum Outcome { Done, Refused, Ended };
  const struct {
    std::string answer;
    Outcome outcome;
    std::string refusal;
  } cases[] = {
      {"\r\nOK\r\n", Done, ""},
      {"ATH0\r0\r", Done, ""},  // the echoed line, then the digit
      {"0\r", Done, ""},        // no echo: the digit alone
      {"10\r", Ended, ""},      // a connect result
      {"000\r", Ended, ""},     // a register's value
      {"ATH0\r", Ended, ""},    // the echo alone
      {"\r\nERROR\r\n", Refused, "ERROR"},
      {"AT S8=2\r4\r", Refused, "ERROR"},  // numeric
      {"\r\n+CME ERROR: 3\r\n", Refused, "+CME ERROR: 3"},
      {"\r\nOK\r\n\r\nERROR\r\n", Refused, "ERROR"},  // the later answer counts
      {"\r\nERROR\r\n\r\nOK\r\n", Done, ""},
  };
  for (const auto& c : cases) {
    DialRig rig;
    CannedLink canned(c.answer);
    rig.ctx.link = &canned;
    Outcome outcome = Ended;
    try {
      outcome = AwaitOK(rig.ctx) == AwaitResult::Done ? Done : Refused;
    } catch (const EndOfRun&) {
    }
    EXPECT_EQ(outcome, c.outcome) << c.answer;
    if (outcome == Refused) {
      EXPECT_EQ(rig.ctx.modemAnswer, c.refusal) << c.answer;
    }
  }
}

TEST(AwaitOK, AnswerMustComeWithinSevenSecondsAfterTheFirst) {
  struct Case {
    int replyDelayMs;
    bool acknowledged;
  };
  // The register line goes out at the start; the look at 8 s is too late.
  const Case cases[] = {{7999, true}, {8000, false}};
  for (const Case& c : cases) {
    DialRig rig(Rules([&](ModemRules& r) {
      r.replyDelayMs = c.replyDelayMs;
      r.replyJitterMs = 0;
    }));
    rig.ctx.hangUpSuppressed = true;
    bool ended = false;
    try {
      PrepareModem(rig.ctx);
    } catch (const EndOfRun&) {
      ended = true;
      EXPECT_EQ(rig.Elapsed(), 8000);
    }
    EXPECT_EQ(ended, !c.acknowledged) << c.replyDelayMs;
  }
}

TEST(AwaitOK, SilentModemEndsOnTheProblemWindowAfterOnePlusSevenSeconds) {
  DialRig rig(Rules([](ModemRules& r) { r.silent = true; }));
  rig.ctx.hangUpSuppressed = true;
  // Something in the dialog slot before.
  rig.kit.OpenWindow(WindowSlot::Dialog, {kNoTitle, WindowPlace{1, 1, 80, 8}, attr::kWhiteOnBlue,
                                          WindowStyle{.border = Border::Double}});
  std::vector<std::string> problemLines;
  rig.ctx.problemLines = &problemLines;
  try {
    PrepareModem(rig.ctx);
    FAIL() << "the program should end";
  } catch (const EndOfRun&) {
  }
  EXPECT_EQ(rig.Elapsed(), 8000);
  EXPECT_EQ(rig.LineTexts(), (std::vector<std::string>{kRegisterLine}));
  // The words outlive the screen, which goes when the program ends.
  EXPECT_EQ(problemLines, (std::vector<std::string>{"The modem is not responding.",
                                                    "Please correct and try again."}));
  FakeMachine& m = rig.machine;
  // Rows 9 to 25 in the background pattern around the window.
  for (int row : {9, 10, 25}) {
    EXPECT_EQ(m.Row(row), Shades(80)) << row;
    EXPECT_EQ(m.AttrAt(row, 40), attr::kWhiteOnGrey);
  }
  // The window: row 11, centred (columns 16 to 64), white on red.
  EXPECT_EQ(m.TextAt({11, 16}, 1), "\u2554");
  EXPECT_EQ(m.TextAt({11, 64}, 1), "\u2557");
  EXPECT_NE(m.Row(11).find("PROBLEM!"), std::string::npos);
  EXPECT_EQ(m.TextAt({13, 26}, 28), "The modem is not responding.");  // centred in 17..63
  EXPECT_EQ(m.TextAt({14, 26}, 29), "Please correct and try again.");
  EXPECT_EQ(m.TextAt({12, 1}, 15), Shades(15));
  EXPECT_EQ(m.AttrAt(13, 20), attr::kWhiteOnRed);
  EXPECT_EQ(m.TextAt({16, 16}, 1), "\u255A");
  EXPECT_EQ(m.screen.Cursor().row, 22);
  EXPECT_EQ(m.screen.Cursor().col, 1);
  // It slept between looks instead of spinning.
  EXPECT_LT(m.waiter.Waits(), 40);
}

TEST(AwaitOK, EnterIsIgnoredAndEscCancels) {
  DialRig rig(Rules([](ModemRules& r) { r.replyDelayMs = 5000; }));
  rig.ctx.hangUpSuppressed = true;
  rig.PressAfter(2000, key::kEnter);
  rig.link.WriteModemLine("AT");
  EXPECT_EQ(AwaitOK(rig.ctx), AwaitResult::Done);
  EXPECT_EQ(rig.Elapsed(), 5000);

  DialRig esc(Rules([](ModemRules& r) { r.replyDelayMs = 5000; }));
  esc.PressAfter(3000, key::kEsc);
  esc.link.WriteModemLine("AT");
  EXPECT_EQ(AwaitOK(esc.ctx), AwaitResult::Cancelled);
  EXPECT_EQ(esc.Elapsed(), 3000);
}

TEST(SendHangUp, WritesEachCommandLineWithItsWait) {
  struct Case {
    std::string command;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"ATH0", {"ATH0"}},
      {"ATH0^M", {"ATH0^M"}},                  // a trailing "^M" is sent as it stands
      {"AT~H0^M ATH0~", {"AT~H0", " ATH0,"}},  // "~" only in the last line; blanks kept
      {"^MATH0", {"", "ATH0"}},
  };
  for (const Case& c : cases) {
    DialRig rig;
    rig.settings.hangUpCommand = c.command;
    const HangUpSent sent = SendHangUp(rig.ctx);
    EXPECT_EQ(rig.LineTexts(), c.lines) << c.command;
    const auto& lines = rig.modem.Lines();
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].ms - rig.machine.clock.StartMs(), 1000 * int64_t(i)) << c.command;
    EXPECT_EQ(rig.Elapsed(), 1000 * int64_t(c.lines.size())) << c.command;
    EXPECT_FALSE(sent.escaped);
  }
}

// The escape is written as a modem takes it: a second of silence, "+++"
// with no CR, a second of silence again (which Enter does not cut short),
// then the line's own wait. The silence after it counts from when its three
// characters have left the port (10 bits each, 11 at 110 bits per second
// and below), since the write returns as soon as they are queued.
TEST(SendHangUp, TheEscapeGoesOutWithoutCRBetweenGuardTimes) {
  const struct {
    const char* speed;
    int64_t sendingMs;
  } speeds[] = {{"9600", 4}, {"2400", 13}, {"300", 100}, {"110", 300}};
  for (const auto& c : speeds) {
    DialRig rig;
    rig.settings.baudRate = c.speed;
    ReadSettingValues(rig.settings);
    rig.settings.hangUpCommand = "+++^MATH0";
    rig.PressAfter(1500, key::kEnter);
    SendHangUp(rig.ctx);
    const auto& log = rig.modem.Log();
    ASSERT_EQ(log.size(), 2u) << c.speed;
    EXPECT_EQ(log[0].bytes, "+++");
    EXPECT_EQ(log[0].ms - rig.machine.clock.StartMs(), 1000) << c.speed;
    EXPECT_EQ(log[1].bytes, "ATH0\r");
    EXPECT_EQ(log[1].ms - log[0].ms, 2000 + c.sendingMs) << c.speed;
    EXPECT_EQ(rig.Elapsed(), 4000 + c.sendingMs) << c.speed;
  }

  // On line the modem takes it as the escape and then hangs up.
  DialRig online(Rules([](ModemRules& r) { r.defaultOutcome = sim::DialOutcome::Connect; }));
  online.link.WriteModemLine("ATDT5550100");
  online.machine.clock.AdvanceSeconds(5);
  online.modem.Take();  // the echo and CONNECT, read
  ASSERT_TRUE(online.modem.Online());
  online.settings.hangUpCommand = "+++^MATH0";
  SendHangUp(online.ctx);
  EXPECT_FALSE(online.modem.Online());
  EXPECT_FALSE(online.modem.OffHook());
}

// A modem in command mode, as it is while it is prepared, does not answer
// the escape at all, so nothing waits for an OK to it. (The modem takes the
// "+++" as junk before the next "AT".)
TEST(PrepareModem, TheEscapeIsNotWaitedFor) {
  struct Case {
    std::string hangUp;
    std::string init;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"+++", kInitLine, {"+++" + kRegisterLine, kInitLine}},
      {"ATH0^M+++", kInitLine, {"ATH0", "+++" + kRegisterLine, kInitLine}},
      {"ATH0", "+++^MATZ", {"ATH0", kRegisterLine, "+++ATZ"}},
      {"ATH0", "+++", {"ATH0", kRegisterLine}},
  };
  for (const Case& c : cases) {
    DialRig rig;
    rig.settings.hangUpCommand = c.hangUp;
    rig.settings.initString = c.init;
    EXPECT_NO_THROW(EXPECT_EQ(PrepareModem(rig.ctx), PrepareResult::Done))
        << c.hangUp << " " << c.init;
    EXPECT_EQ(rig.LineTexts(), c.lines) << c.hangUp << " " << c.init;
  }

  // A modem on line answers the escape with OK; that OK is no answer to the
  // line after it, whose own (slow) OK is waited for.
  DialRig online(Rules([](ModemRules& r) {
    r.defaultOutcome = sim::DialOutcome::Connect;
    r.slowOkMs = 1800;
  }));
  online.link.WriteModemLine("ATDT5550100");
  online.machine.clock.AdvanceSeconds(5);
  online.modem.Take();
  ASSERT_TRUE(online.modem.Online());
  online.settings.hangUpCommand = "+++";
  EXPECT_EQ(PrepareModem(online.ctx), PrepareResult::Done);
  EXPECT_FALSE(online.modem.Online());
  const auto& lines = online.modem.Lines();
  ASSERT_EQ(lines.size(), 3u);  // the dial, the register line, the initialisation string
  EXPECT_EQ(lines[2].ms - lines[1].ms, 1800);
}

TEST(SendHangUp, EscLeavesTheRestOut) {
  DialRig rig;
  rig.settings.hangUpCommand = "ATZ^MATH0";
  rig.PressAfter(400, key::kEsc);
  EXPECT_TRUE(SendHangUp(rig.ctx).escaped);
  EXPECT_EQ(rig.LineTexts(), (std::vector<std::string>{"ATZ"}));

  DialRig guard;
  guard.settings.hangUpCommand = "+++^MATH0";
  guard.PressAfter(400, key::kEsc);  // in the silence before the escape
  EXPECT_TRUE(SendHangUp(guard.ctx).escaped);
  EXPECT_EQ(guard.modem.AllReceived(), "");

  DialRig last;
  last.PressAfter(400, key::kEsc);
  EXPECT_TRUE(SendHangUp(last.ctx).escaped);  // Esc ended the last wait
  EXPECT_EQ(last.LineTexts(), (std::vector<std::string>{"ATH0"}));
}

TEST(WaitSeconds, EndsOnTimeOrAtEscOrEnter) {
  struct Case {
    int seconds;
    std::optional<KeyEvent> key;
    int64_t keyAtMs;
    int64_t elapsedMs;
    WaitEnd end;
  };
  const Case cases[] = {
      {2, std::nullopt, 0, 2000, WaitEnd::Elapsed},
      {0, std::nullopt, 0, 1000, WaitEnd::Elapsed},
      {-3, std::nullopt, 0, 1000, WaitEnd::Elapsed},
      {5, key::kEsc, 1200, 1200, WaitEnd::Esc},
      {5, key::kEnter, 700, 700, WaitEnd::Enter},
      {3, KeyEvent::Plain('x'), 700, 3000, WaitEnd::Elapsed},  // used up, no effect
      {3, key::F(1), 700, 3000, WaitEnd::Elapsed},
  };
  for (const Case& c : cases) {
    DialRig rig;
    if (c.key) rig.PressAfter(c.keyAtMs, *c.key);
    EXPECT_EQ(WaitSeconds(rig.ctx, c.seconds), c.end) << c.seconds << " " << c.keyAtMs;
    EXPECT_EQ(rig.Elapsed(), c.elapsedMs) << c.seconds << " " << c.keyAtMs;
    EXPECT_EQ(rig.machine.keys.Remaining(), 0u);
    EXPECT_LE(rig.machine.waiter.Waits(), 2 * std::max(c.seconds, 1) + 2);
  }
}

TEST(WaitSeconds, HoldsAcrossMidnightAndKeepsTheClockShown) {
  DialRig rig;
  // 10:00:00 on December 30 plus 13:59:58 is two seconds before midnight.
  rig.machine.clock.AdvanceMs((13 * 3600 + 59 * 60 + 58) * int64_t{1000});
  int64_t start = rig.Now();
  WaitSeconds(rig.ctx, 3);
  EXPECT_EQ(rig.Now() - start, 3000);
  EXPECT_EQ(rig.machine.TextAt({25, 69}, 11), "12:OO:O1 am");
  EXPECT_NE(rig.machine.Row(25).find("December 31, 2O26"), std::string::npos);
}

TEST(WaitSeconds, SilentModemAcrossMidnightStillGetsEightSeconds) {
  DialRig rig(Rules([](ModemRules& r) { r.silent = true; }));
  rig.machine.clock.AdvanceMs((13 * 3600 + 59 * 60 + 55) * int64_t{1000});
  rig.ctx.hangUpSuppressed = true;
  int64_t start = rig.Now();
  EXPECT_THROW(PrepareModem(rig.ctx), EndOfRun);
  EXPECT_EQ(rig.Now() - start, 8000);
}

TEST(PollKey, DescribesOnlyTheLatestLook) {
  DialRig rig;
  rig.machine.keys.Type(
      "\x1b"
      "\r"
      "q");
  EXPECT_EQ(PollKey(rig.ctx), WaitEnd::Esc);
  EXPECT_EQ(PollKey(rig.ctx), WaitEnd::Enter);
  EXPECT_EQ(PollKey(rig.ctx), std::nullopt);  // "q": used up, it ends no wait
  EXPECT_EQ(PollKey(rig.ctx), std::nullopt);
  EXPECT_EQ(rig.machine.keys.Remaining(), 0u);
}

TEST(ModemLinkFailure, WriteFailureAndMissingLinkAreRuntimeFailures) {
  DialRig rig;
  rig.link.FailWrites(true);
  EXPECT_THROW(PrepareModem(rig.ctx), RuntimeFailure);
  DialRig none;
  none.ctx.link = nullptr;
  EXPECT_THROW(PrepareModem(none.ctx), RuntimeFailure);
}

TEST(ModemErrorLine, BeepsShowsTheLineAndWaitsForEnterOnly) {
  DialRig rig;
  rig.PressAfter(1000, KeyEvent::Plain('x'));
  rig.PressAfter(2000, key::kEsc);
  rig.PressAfter(3000, key::kEnter);
  ShowModemErrorLine(rig.kit);
  FakeMachine& m = rig.machine;
  EXPECT_EQ(rig.Elapsed(), 3000);
  EXPECT_EQ(m.speaker.beeps, 1);
  for (int col : {1, 40, 80}) {
    EXPECT_EQ(m.CharAt(24, col), 176);
    EXPECT_EQ(m.AttrAt(24, col), attr::kWhiteOnGrey);
    EXPECT_EQ(m.AttrAt(25, col), attr::kWhiteOnBlue);
  }
  EXPECT_EQ(m.Row(25),
            " Modem doesn't respond to any commands. Fix and press ENTER to restart program. ");
  EXPECT_EQ(m.waiter.IdleWaits(), m.waiter.Waits());  // no clock: it sleeps until a key
}

}  // namespace
}  // namespace vox::test
