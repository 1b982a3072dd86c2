// The phone's line: the phone's answers in, events out, its questions asked
// on the clock's tick and their answers read on the next.
#include "lines/phone/phone_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_link.h"
#include "settings/default_settings.h"
#include "support/fake_clock.h"

namespace vox::test {
namespace {

MonoTime At(int64_t ms) { return MonoTime(std::chrono::milliseconds(ms)); }

struct Rig {
  MemoryLink link;
  PhoneWatch watch;
  FakeClock clock;  // its ticks fall on whole seconds of At
  PhoneLine line{link, watch, clock};

  std::vector<LineEventKind> Feed(const std::string& bytes, int64_t ms) {
    link.incoming += bytes;
    clock.SetNowMs(ms);
    std::vector<LineEventKind> kinds;
    for (const LineEvent& event : line.Pump(At(ms))) kinds.push_back(event.kind);
    return kinds;
  }
  // The phone answers the listing asked last with the call in state.
  std::vector<LineEventKind> Listing(int state, int64_t ms) {
    return Feed("\r\n+CLCC: 1,0," + std::to_string(state) + ",0,0,\"5550110\",129\r\n\r\nOK\r\n",
                ms);
  }
};

using Kinds = std::vector<LineEventKind>;

// Each tick reads the answer to the listing asked on the tick before and
// asks the next; meanwhile the port does not wake the program (the answer
// and its echo would wake it twice more a second).
TEST(PhoneLine, FollowsTheCallUntilItIsAnswered) {
  Rig rig;
  EXPECT_TRUE(rig.Feed("", 1000).empty());
  EXPECT_EQ(rig.link.written, "AT+CLCC\r");
  EXPECT_TRUE(rig.line.WaitFds().empty());
  EXPECT_EQ(rig.line.NextWake(), At(2000));  // the next tick
  EXPECT_TRUE(rig.Feed("", 1500).empty());   // a key's wake: not twice in one second
  EXPECT_EQ(rig.link.written, "AT+CLCC\r");
  EXPECT_EQ(rig.Listing(2, 2000), Kinds{LineEventKind::Dialling});
  EXPECT_EQ(rig.link.written, "AT+CLCC\rAT+CLCC\r");  // read, and asked again at once
  EXPECT_EQ(rig.Listing(3, 3000), Kinds{LineEventKind::Ringing});
  EXPECT_TRUE(rig.Listing(3, 4000).empty());  // told once
  EXPECT_EQ(rig.Listing(0, 5000), Kinds{LineEventKind::Answered});
  const std::string asked = rig.link.written;
  EXPECT_EQ(rig.line.WaitFds(), std::vector<int>{7});  // answered: the port alone wakes it
  EXPECT_EQ(rig.line.NextWake(), std::nullopt);
  rig.Feed("", 6000);
  EXPECT_EQ(rig.link.written, asked);  // nothing to ask until the call is timed
  rig.line.Send({LineCommandKind::HandOver, ""}, At(6100));
  rig.Feed("", 6100);
  EXPECT_EQ(rig.link.written, asked + "AT+CLCC\r");
}

// A tick falls where the wall clock's second turns, which the monotonic
// clock knows nothing of; an answer that is not whole by a tick is read on
// the next, and a listing never answered is asked again after 3 seconds.
TEST(PhoneLine, AsksOnTheWallClocksTickAndGivesUpASilentListing) {
  Rig rig;
  rig.clock.StepWallClockMs(400);  // the wall's seconds turn at 600 of each monotonic second
  rig.Feed("", 1000);
  EXPECT_EQ(rig.line.NextWake(), At(1600));
  EXPECT_TRUE(rig.Feed("\r\n+CLCC: 1,0,2,0,0", 1600).empty());
  EXPECT_EQ(rig.link.written, "AT+CLCC\r");  // the answer is not whole yet
  EXPECT_EQ(rig.line.NextWake(), At(2600));
  EXPECT_EQ(rig.Feed("\r\n\r\nOK\r\n", 2600), Kinds{LineEventKind::Dialling});
  EXPECT_EQ(rig.link.written, "AT+CLCC\rAT+CLCC\r");
  rig.Feed("", 3600);
  rig.Feed("", 4600);
  EXPECT_EQ(rig.link.written, "AT+CLCC\rAT+CLCC\r");
  rig.Feed("", 5600);
  EXPECT_EQ(rig.link.written, "AT+CLCC\rAT+CLCC\rAT+CLCC\r");
}

TEST(PhoneLine, WordsAndAVanishedCallEndTheAttempt) {
  struct Case {
    const char* bytes;
    bool answersAListing;  // comes as the answer to the next question
    LineEventKind kind;
  } cases[] = {
      {"\r\nBUSY\r\n", false, LineEventKind::Busy},
      {"\r\nNO ANSWER\r\n", false, LineEventKind::NoAnswer},
      {"\r\nNO CARRIER\r\n", false, LineEventKind::NoAnswer},
      {"\r\nNO DIALTONE\r\n", false, LineEventKind::NoDialTone},
      {"\r\nOK\r\n", true, LineEventKind::NoAnswer},  // listed before, now no call listed
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.Feed("", 1000);
    rig.Listing(2, 2000);
    const std::string asked = rig.link.written;
    EXPECT_EQ(rig.Feed(c.bytes, 3000), Kinds{c.kind}) << c.bytes;
    rig.Feed("", 4000);
    EXPECT_EQ(rig.link.written, asked) << c.bytes;  // an ended call is not asked about
  }
  // An ERROR that no command awaits (a late answer to one given up on) ends
  // nothing: the call is asked about on.
  Rig rig;
  rig.Feed("", 1000);
  rig.Listing(2, 2000);
  EXPECT_TRUE(rig.Feed("\r\n+CME ERROR: 30\r\n\r\nOK\r\n", 3000).empty());
  EXPECT_EQ(rig.link.written, "AT+CLCC\rAT+CLCC\rAT+CLCC\r");
}

// Tones wait for no tick: while one is queued or awaits its answer, the
// port wakes the program, so that each follows the answer to the one before.
TEST(PhoneLine, ATimedCallSendsItsTonesOneByOneAndHearsTheHangUp) {
  Rig rig;
  rig.Feed("", 1000);
  rig.Listing(0, 2000);
  rig.line.Send({LineCommandKind::HandOver, ""}, At(2200));
  rig.Feed("", 2200);  // listed again
  rig.line.Send({LineCommandKind::SendTones, "12"}, At(2300));
  EXPECT_EQ(rig.line.WaitFds(), std::vector<int>{7});
  rig.link.written.clear();
  rig.Feed("\r\n+CLCC: 1,0,0,0,0\r\n\r\nOK\r\n", 2300);
  EXPECT_EQ(rig.link.written, "AT+VTS=1\r");
  EXPECT_EQ(rig.line.NextWake(), At(5300));  // a tone's answer never given is given up
  rig.Feed("", 3000);
  EXPECT_EQ(rig.link.written, "AT+VTS=1\r");  // the listing waits for the tone's answer
  rig.Feed("\r\nOK\r\n", 3100);
  EXPECT_EQ(rig.link.written, "AT+VTS=1\rAT+VTS=2\r");
  rig.Feed("\r\nOK\r\n", 3200);
  EXPECT_EQ(rig.link.written, "AT+VTS=1\rAT+VTS=2\rAT+CLCC\r");  // the tick missed, made up
  EXPECT_TRUE(rig.line.WaitFds().empty());
  EXPECT_EQ(rig.Feed("\r\nOK\r\n", 4000), Kinds{LineEventKind::RemoteHungUp});
}

// A phone that reports its call's state of itself is no longer asked: its
// lines are the call's states, read as they come (the port wakes the line),
// a line cut between two reads included.
TEST(PhoneLine, APhoneThatReportsItsCallUnaskedIsNotPolled) {
  Rig rig;
  rig.Feed("", 1000);
  EXPECT_EQ(rig.Feed("\r\n^ORIG:1,0\r\n", 1200), Kinds{LineEventKind::Dialling});
  EXPECT_EQ(rig.line.WaitFds(), std::vector<int>{7});  // the listing's answer is awaited too
  EXPECT_TRUE(rig.Listing(2, 1300).empty());
  EXPECT_EQ(rig.line.NextWake(), std::nullopt);
  EXPECT_EQ(rig.Feed("\r\n^CONF", 1500), Kinds{});
  EXPECT_EQ(rig.Feed(":1\r\n", 1600), Kinds{LineEventKind::Ringing});
  for (int64_t ms = 2000; ms <= 5000; ms += 1000) rig.Feed("", ms);
  EXPECT_EQ(rig.link.written, "AT+CLCC\r");  // asked once, before the phone told
  EXPECT_EQ(rig.Feed("\r\n^CONN:1,0\r\n", 5500), Kinds{LineEventKind::Answered});
  rig.line.Send({LineCommandKind::HandOver, ""}, At(6000));
  rig.Feed("", 6000);
  EXPECT_EQ(rig.Feed("\r\n^CEND:1,12,104,16\r\n", 9300), Kinds{LineEventKind::RemoteHungUp});
  EXPECT_EQ(rig.link.written, "AT+CLCC\r");
}

// The phone while the list waits: its rings in, calls coming in out. A
// step's events are written "Incoming NUMBER/NAME" or "Gone".
struct IdleRig {
  MemoryLink link;
  FakeClock clock;
  Settings settings = DefaultSettings();
  PhoneLine line{link, settings, clock};
  IdleRig() { line.WatchIncoming(); }

  std::vector<std::string> Feed(const std::string& bytes, int64_t ms) {
    link.incoming += bytes;
    clock.SetNowMs(ms);
    std::vector<std::string> told;
    for (const LineEvent& event : line.Pump(At(ms))) {
      if (event.kind == LineEventKind::Incoming)
        told.push_back("Incoming " + event.number + "/" + event.name);
      else if (event.kind == LineEventKind::IncomingGone) told.emplace_back("Gone");
      else told.emplace_back("other");
    }
    return told;
  }
};

using Told = std::vector<std::string>;

TEST(PhoneLine, TellsItsRingsAsCallsComingIn) {
  struct Step {
    int64_t ms;
    const char* bytes;
    Told told;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"a ring with its caller",
       {{0, "\r\nRING\r\n\r\n+CLIP: \"+4930123\",145\r\n", {"Incoming +4930123/"}}}},
      {"the caller named after the ring, then each ring",
       {{0, "\r\nRING\r\n", {"Incoming /"}},
        {100, "\r\n+CLIP: \"+4930123\",145,,,\"Baker\"\r\n", {"Incoming +4930123/Baker"}},
        {4000,
         "\r\nRING\r\n\r\n+CLIP: \"+4930123\",145,,,\"Baker\"\r\n",
         {"Incoming +4930123/Baker"}}}},
      {"+CRING of a voice call, the number withheld",
       {{0, "\r\n+CRING: VOICE\r\n\r\n+CLIP: \"\",128\r\n", {"Incoming /"}}}},
      {"a ring cut between two reads", {{0, "\r\nRI", {}}, {50, "NG\r\n", {"Incoming /"}}}},
      {"no voice call, no ring, no answer",
       {{0, "\r\n+CRING: FAX\r\n\r\nOK\r\n\r\n+CLIP: \"5550111\",129\r\n", {}},
        {100, "\r\nNO CARRIER\r\n", {}}}},
      {"NO CARRIER: the caller gave up",
       {{0, "\r\nRING\r\n", {"Incoming /"}}, {3000, "\r\nNO CARRIER\r\n", {"Gone"}}}},
      {"rung and given up in one read",
       {{0, "\r\nRING\r\n\r\nNO CARRIER\r\n", {"Incoming /", "Gone"}}}},
      {"no ring for 8 seconds: the caller gave up",
       {{0, "\r\nRING\r\n", {"Incoming /"}},
        {4000, "\r\nRING\r\n", {"Incoming /"}},
        {11999, "", {}},
        {12000, "", {"Gone"}},
        {13000, "", {}}}},
      {"a ring that comes late still counts",
       {{0, "\r\nRING\r\n", {"Incoming /"}}, {9000, "\r\nRING\r\n", {"Incoming /"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IdleRig rig;
    for (const Step& step : c.steps) EXPECT_EQ(rig.Feed(step.bytes, step.ms), step.told) << step.ms;
    EXPECT_EQ(rig.link.written, "");  // the phone is only listened to
  }
}

// The one waiter wakes the line when the ringing call counts as given up;
// a ring another reader heard counts as one the line read.
TEST(PhoneLine, WakesWhenTheCallerHasGivenUp) {
  IdleRig rig;
  EXPECT_EQ(rig.line.WaitFds(), std::vector<int>{7});
  EXPECT_EQ(rig.line.NextWake(), std::nullopt);
  ASSERT_EQ(rig.line.Hear("\r\nRING\r\n", At(1000)).size(), 1u);
  EXPECT_EQ(rig.line.NextWake(), At(9000));
  rig.Feed("\r\nRING\r\n", 5000);
  EXPECT_EQ(rig.line.NextWake(), At(13000));
  EXPECT_EQ(rig.Feed("", 13000), Told{"Gone"});
  EXPECT_EQ(rig.line.NextWake(), std::nullopt);
}

// A line that follows a call of its own leaves rings to the one that watches.
TEST(PhoneLine, OnlyTheWatchingLineReadsRings) {
  MemoryLink link;
  FakeClock clock;
  const Settings settings = DefaultSettings();
  PhoneLine line(link, settings, clock);
  link.incoming = "\r\nRING\r\n";
  EXPECT_TRUE(line.Pump(At(0)).empty());
  EXPECT_EQ(link.incoming, "\r\nRING\r\n");
}

// Answer and Reject end the ringing: the answer's OK takes the call.
TEST(PhoneLine, AnswersOrRejectsTheCallComingIn) {
  struct Case {
    LineCommandKind command;
    const char* written;
    const char* answer;
    LineEventKind outcome;
  } cases[] = {
      {LineCommandKind::Answer, "ATA\r", "\r\nOK\r\n", LineEventKind::Acknowledged},
      {LineCommandKind::Answer, "ATA\r", "\r\nNO CARRIER\r\n\r\nERROR\r\n",
       LineEventKind::IncomingGone},
      {LineCommandKind::Reject, "AT+CHUP\r", "\r\nOK\r\n", LineEventKind::Acknowledged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    IdleRig rig;
    rig.Feed("\r\nRING\r\n", 0);
    rig.line.Send({c.command, ""}, At(100));
    rig.line.Pump(At(100));
    EXPECT_EQ(rig.link.written, c.written);
    rig.link.incoming = c.answer;
    std::vector<LineEventKind> kinds;
    for (const LineEvent& event : rig.line.Pump(At(200))) kinds.push_back(event.kind);
    EXPECT_EQ(kinds, Kinds{c.outcome});
    EXPECT_TRUE(rig.Feed("", 9000).empty());  // no longer ringing: nobody gave up
  }
}

}  // namespace
}  // namespace vox::test
