// The landline modem's line: bytes in, events out.
#include "lines/hayes/hayes_line.h"

#include "calls/call_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_link.h"

namespace vox::test {
namespace {

MonoTime At(int64_t ms) { return MonoTime(std::chrono::milliseconds(ms)); }

struct Rig {
  MemoryLink link;
  std::string response, lastChunk;
  HayesLine line{link, {.response = response, .lastChunk = lastChunk}};

  std::vector<LineEvent> Feed(const std::string& bytes) {
    link.incoming += bytes;
    return line.Pump(At(0));
  }
};

TEST(HayesLine, ResultWordsAndCodesAreEvents) {
  struct Case {
    const char* bytes;
    LineEventKind kind;
  } cases[] = {
      {"ATDT5550110\r\r\nBUSY\r\n", LineEventKind::Busy},
      {"\r\nNO CARRIER\r\n", LineEventKind::NoAnswer},
      {"\r\nNO ANSWER\r\n", LineEventKind::NoAnswer},
      {"\r\nNO DIALTONE\r\n", LineEventKind::NoDialTone},
      {"\r\nCONNECT 2400\r\n", LineEventKind::DataConnection},
      {"7\r", LineEventKind::Busy},  // numeric result codes
      {"3\r", LineEventKind::NoAnswer},
      {"6\r", LineEventKind::NoDialTone},
      {"10\r", LineEventKind::DataConnection},
      {"\r\nERROR\r\n", LineEventKind::Refused},
  };
  for (const Case& c : cases) {
    Rig rig;
    const std::vector<LineEvent> events = rig.Feed(c.bytes);
    ASSERT_EQ(events.size(), 1u) << c.bytes;
    EXPECT_EQ(events[0].kind, c.kind) << c.bytes;
    EXPECT_EQ(rig.response, "") << c.bytes;  // told once: the next words start afresh
  }
}

TEST(HayesLine, ProgressWordsAreToldOnceWhenTheirLineIsWhole) {
  Rig rig;
  EXPECT_TRUE(rig.Feed("\r\nRING").empty());  // RINGING may still be coming
  std::vector<LineEvent> events = rig.Feed("ING\r\n");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, LineEventKind::Progress);
  EXPECT_EQ(events[0].words, "RINGING");
  EXPECT_TRUE(rig.Feed("\r\nRINGING\r\n").empty());
  events = rig.Feed("\r\nVOICE\r\n");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].words, "VOICE");
}

// A code split over two reads still counts: the last chunk is what the
// reads of one look brought, and the dial's first part may have begun it.
TEST(HayesLine, ACodeSplitOverReadsCounts) {
  Rig rig;
  rig.lastChunk = "7";
  rig.response = "7";
  const std::vector<LineEvent> events = rig.Feed("\r");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, LineEventKind::Busy);
}

TEST(HayesLine, ARefusalSaysWhatTheModemAnswered) {
  Rig rig;
  const std::vector<LineEvent> events = rig.Feed("\r\n+CME ERROR: 3\r\n");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].words, "+CME ERROR: 3");
  EXPECT_EQ(events[0].explanation,
            "The modem answered +CME ERROR: 3 to the dial command: the number was not dialled. "
            "Check it and the dial prefix.");
}

TEST(HayesLine, TonesGoOutAsADialCommandThatStaysInCommandMode) {
  Rig rig;
  rig.line.Send({LineCommandKind::SendTones, "7123"}, At(0));
  EXPECT_EQ(rig.link.written, "ATDT7123;\r");
  EXPECT_EQ(rig.line.WaitFds(), std::vector<int>{7});
  EXPECT_EQ(rig.line.NextWake(), std::nullopt);  // only its data wakes it
  EXPECT_FALSE(rig.line.Traits().knowsAnswer);
}

// The line and the session together, as the progress screen runs them: the
// modem's bytes in, the session's effects and state out.
TEST(HayesLine, DrivesTheCallSession) {
  Rig rig;
  CallSession session(rig.line.Traits(), {.redialPause = std::chrono::seconds(2)});
  session.Start({}, At(0));
  auto feed = [&](const std::string& bytes, int64_t ms) {
    CallEffects all;
    for (const LineEvent& event : rig.Feed(bytes))
      for (CallEffect& effect : session.OnLineEvent(event, At(ms))) all.push_back(effect);
    return all;
  };
  CallEffects effects = feed("ATDT5550110\r\r\nRINGING\r\n", 1000);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].kind, CallEffect::Kind::Redraw);
  EXPECT_EQ(session.View().status, CallStatus::ProgressWord);
  EXPECT_EQ(session.View().progressWord, "RINGING");
  EXPECT_TRUE(feed("\r\nRINGING\r\n", 5000).empty());  // the same word again: nothing to draw
  feed("\r\nBUSY\r\n", 9000);
  EXPECT_EQ(session.View().status, CallStatus::Result);
  EXPECT_EQ(session.View().result, RedialResult::Busy);
  EXPECT_EQ(session.NextWake(), At(11000));
  effects = session.OnTick(At(11000));
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].end, CallEnd::NextAttempt);
}

}  // namespace
}  // namespace vox::test
