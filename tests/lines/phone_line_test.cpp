// The phone's line: the phone's answers in, events out, its questions asked
// on the clock second.
#include "lines/phone/phone_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_link.h"

namespace vox::test {
namespace {

MonoTime At(int64_t ms) { return MonoTime(std::chrono::milliseconds(ms)); }

struct Rig {
  MemoryLink link;
  PhoneWatch watch;
  PhoneLine line{link, watch};

  std::vector<LineEventKind> Feed(const std::string& bytes, int64_t ms) {
    link.incoming += bytes;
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

TEST(PhoneLine, FollowsTheCallUntilItIsAnswered) {
  Rig rig;
  EXPECT_TRUE(rig.Feed("", 1000).empty());
  EXPECT_EQ(rig.link.written, "AT+CLCC\r");  // asked on the clock second
  EXPECT_EQ(rig.line.NextWake(), At(4000));  // an answer never given is given up
  EXPECT_EQ(rig.Listing(2, 1100), Kinds{LineEventKind::Dialling});
  EXPECT_EQ(rig.line.NextWake(), At(2000));  // the next second's question
  EXPECT_TRUE(rig.Feed("", 1500).empty());
  EXPECT_EQ(rig.link.written, "AT+CLCC\r");  // not twice in one second
  EXPECT_TRUE(rig.Feed("", 2000).empty());
  EXPECT_EQ(rig.Listing(3, 2100), Kinds{LineEventKind::Ringing});
  EXPECT_TRUE(rig.Listing(3, 3100).empty());  // told once
  rig.Feed("", 4000);
  EXPECT_EQ(rig.Listing(0, 4100), Kinds{LineEventKind::Answered});
  const std::string asked = rig.link.written;
  rig.Feed("", 5000);
  EXPECT_EQ(rig.link.written, asked);  // answered: nothing to ask until the call is timed
  rig.line.Send({LineCommandKind::HandOver, ""}, At(5100));
  rig.Feed("", 6000);
  EXPECT_EQ(rig.link.written, asked + "AT+CLCC\r");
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
    rig.Listing(2, 1100);
    if (c.answersAListing) rig.Feed("", 2000);
    const std::string asked = rig.link.written;
    EXPECT_EQ(rig.Feed(c.bytes, 2100), Kinds{c.kind}) << c.bytes;
    rig.Feed("", 3000);
    EXPECT_EQ(rig.link.written, asked) << c.bytes;  // an ended call is not asked about
  }
  // An ERROR that no command awaits (a late answer to one given up on) ends
  // nothing: the call is asked about on.
  Rig rig;
  rig.Feed("", 1000);
  rig.Listing(2, 1100);
  EXPECT_TRUE(rig.Feed("\r\n+CME ERROR: 30\r\n", 1200).empty());
  rig.Feed("", 2000);
  EXPECT_EQ(rig.link.written, "AT+CLCC\rAT+CLCC\r");
}

TEST(PhoneLine, ATimedCallSendsItsTonesOneByOneAndHearsTheHangUp) {
  Rig rig;
  rig.Feed("", 1000);
  rig.Listing(0, 1100);
  rig.line.Send({LineCommandKind::HandOver, ""}, At(1200));
  rig.line.Send({LineCommandKind::SendTones, "12"}, At(1200));
  rig.link.written.clear();
  rig.Feed("", 1300);
  EXPECT_EQ(rig.link.written, "AT+VTS=1\r");
  rig.Feed("", 2000);
  EXPECT_EQ(rig.link.written, "AT+VTS=1\r");  // the listing waits for the tone's answer
  rig.Feed("\r\nOK\r\n", 2100);
  EXPECT_EQ(rig.link.written, "AT+VTS=1\rAT+VTS=2\r");
  rig.Feed("\r\nOK\r\n", 2200);
  rig.Feed("", 3000);
  EXPECT_EQ(rig.link.written, "AT+VTS=1\rAT+VTS=2\rAT+CLCC\r");
  EXPECT_EQ(rig.Feed("\r\nOK\r\n", 3100), Kinds{LineEventKind::RemoteHungUp});
}

}  // namespace
}  // namespace vox::test
