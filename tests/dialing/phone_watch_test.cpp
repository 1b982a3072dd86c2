// Reading what a phone says of its call, and finding who calls in the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "calls/phone_watch.h"
#include "dialing/incoming_call.h"
#include "dialing/phone_call.h"
#include "settings/default_settings.h"

namespace vox {
namespace {

// The lines of chunk, each with its line end.
std::vector<std::string> Lines(std::string_view chunk) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < chunk.size();) {
    const size_t end = std::min(chunk.find('\n', at), chunk.size() - 1) + 1;
    lines.emplace_back(chunk.substr(at, end - at));
    at = end;
  }
  return lines;
}

// What each answer to AT+CLCC (or word of the phone) makes of the call, in
// turn; "ask" marks an AT+CLCC written before the chunk.
TEST(PhoneWatch, FollowsTheCallThroughItsListings) {
  struct Step {
    bool ask;
    const char* chunk;
    PhoneCallStatus status;
    CallResult result;
  };
  const std::vector<Step> steps{
      {false, "\r\nOK\r\n", PhoneCallStatus::Unknown, CallResult::None},  // the dial's OK
      {true, "AT+CLCC\r\r\n+CLCC: 1,0,2,0,0,\"5550110\",129\r\n\r\nOK\r\n",
       PhoneCallStatus::Dialling, CallResult::None},
      {true, "\r\n+CLCC: 1,0,3,0,0,\"5550110\",129\r\n", PhoneCallStatus::Dialling,
       CallResult::None},  // no OK yet: the listing is not over
      {false, "\r\nOK\r\n", PhoneCallStatus::Ringing, CallResult::None},
      // A call coming in meanwhile is not the one dialled.
      {true, "\r\n+CLCC: 2,1,4,0,0,\"+4930\",145\r\n+CLCC: 1,0,0,0,0,\"5550110\",129\r\n\r\nOK\r\n",
       PhoneCallStatus::Active, CallResult::None},
      {true, "\r\nOK\r\n", PhoneCallStatus::Gone, CallResult::None},  // no call listed
      {false, "\r\nNO CARRIER\r\n", PhoneCallStatus::Gone, CallResult::NoAnswer},
  };
  PhoneWatch watch;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.chunk);
    if (step.ask) watch.asking = true;
    FeedPhoneWatch(watch, step.chunk);
    EXPECT_EQ(watch.status, step.status);
    EXPECT_EQ(watch.result, step.result);
  }
}

TEST(PhoneWatch, TellsWordsRefusalsAndAPhoneWithoutListings) {
  struct Case {
    bool asking;
    const char* chunk;
    CallResult result;
    bool unsupported;
  };
  const Case cases[] = {
      {false, "\r\nBUSY\r\n", CallResult::Busy, false},
      {false, "\r\nNO ANSWER\r\n", CallResult::NoAnswer, false},
      {false, "\r\nNO DIAL TONE\r\n", CallResult::NoDialTone, false},
      // An error nothing asked for (a late answer, a line of the phone's
      // own) ends nothing: only the dial's answer refuses the call.
      {false, "\r\n+CME ERROR: no network service\r\n", CallResult::None, false},
      {false, "\r\nERROR\r\n", CallResult::None, false},
      // AT+CLCC refused twice in a row: not asked again. Once may be a late
      // answer to something else.
      {true, "\r\nERROR\r\n", CallResult::None, false},
      {true, "\r\nERROR\r\n\r\nERROR\r\n", CallResult::None, true},
      {true, "\r\nERROR\r\n\r\nOK\r\n\r\nERROR\r\n", CallResult::None, false},
      {false, "\r\nRING\r\n", CallResult::None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    PhoneWatch watch;
    // Each line is the answer to a listing asked for just before it.
    for (const std::string& line : Lines(c.chunk)) {
      watch.asking = c.asking;
      FeedPhoneWatch(watch, line);
    }
    EXPECT_EQ(watch.result, c.result);
    EXPECT_EQ(watch.listingUnsupported, c.unsupported);
  }
}

// The state field of a listing is a whole number written in digits: what
// else stands there is no state, and the line says nothing of the call.
TEST(PhoneWatch, ReadsOnlyWholeNumbersAsTheListedState) {
  struct Case {
    const char* line;
    std::optional<int> state;
  };
  const Case cases[] = {
      {"+CLCC: 1,0,0,0,0,\"5550110\",129", 0},
      {"+CLCC: 1,0,3,0,0", 3},
      {"+CLCC: 1, 0, 2 ,0,0", 2},
      {"+CLCC: 1,0,0.7,0,0", std::nullopt},
      {"+CLCC: 1,0,1e11,0,0", std::nullopt},
      {"+CLCC: 1,0,-0,0,0", std::nullopt},
      {"+CLCC: 1,0,99999999999,0,0", std::nullopt},
      {"+CLCC: 1,0,,0,0", std::nullopt},
      {"+CLCC: 1,0", std::nullopt},
      {"+CLCC: 1,0,0x1,0,0", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ListedCallState(c.line), c.state) << c.line;

  // A dialling call whose listing then says "0.7": still dialling, not active.
  PhoneWatch watch;
  watch.asking = true;
  FeedPhoneWatch(watch, "\r\n+CLCC: 1,0,2,0,0\r\n\r\nOK\r\n");
  watch.asking = true;
  FeedPhoneWatch(watch, "\r\n+CLCC: 1,0,0.7,0,0\r\n+CLCC: 1,0,1e11,0,0\r\n\r\nOK\r\n");
  EXPECT_EQ(watch.status, PhoneCallStatus::Gone);  // no call it can read is listed
}

// A call's result word is the dial's final answer: the wait for the dial's
// answer ends with it. Awaiting another command, it ends only the call.
TEST(PhoneWatch, AResultWordAnswersTheDial) {
  struct Case {
    const char* word;
    CallResult result;
  };
  const Case cases[] = {{"BUSY", CallResult::Busy},
                        {"NO ANSWER", CallResult::NoAnswer},
                        {"NO CARRIER", CallResult::NoAnswer},
                        {"NO DIALTONE", CallResult::NoDialTone},
                        {"NO DIAL TONE", CallResult::NoDialTone}};
  for (const Case& c : cases) {
    for (bool dial : {true, false}) {
      SCOPED_TRACE(std::string(c.word) + (dial ? " to the dial" : " to a tone"));
      PhoneWatch watch;
      watch.awaitingCommand = true;
      watch.awaitingDial = dial;
      FeedPhoneWatch(watch, std::string("\r\n") + c.word + "\r\n");
      EXPECT_EQ(watch.result, c.result);
      EXPECT_EQ(watch.awaitingCommand, !dial);
    }
  }
  EXPECT_EQ(CallResultWord("BUSY NOW"), CallResult::None);
}

TEST(PhoneNumber, TonesFollowTheFirstTildeOrBar) {
  struct Case {
    const char* text;
    const char* dialled;
    const char* tones;
  };
  const Case cases[] = {
      {"555-0110", "5550110", ""},
      {"(030) 555-0110~12#", "0305550110", "~12#"},
      {"+49-30-555~1|99", "+4930555", "~1|99"},
      {"9,555-0110|4321", "95550110", "|4321"},  // pauses of a dial prefix are not dialled
      {"*31#555", "*31#555", ""},
  };
  for (const Case& c : cases) {
    const PhoneNumberParts parts = SplitPhoneNumber(c.text);
    EXPECT_EQ(parts.dialled, c.dialled) << c.text;
    EXPECT_EQ(parts.tones, c.tones) << c.text;
  }
}

TEST(IncomingCall, FindsTheCallerByTheLastDigits) {
  PhoneList list;
  auto add = [&list](const char* name, const char* number) {
    PhoneEntry entry;
    entry.name = name;
    entry.number = number;
    list.entries.push_back(entry);
  };
  add("Short", "555-01");  // six digits: never matched
  add("Office", "030-555-0111~12");
  add("Home", "A-4567");     // macro A is 0711-123 below
  add("Again", "555-0111");  // the first entry that matches wins
  Settings settings = DefaultSettings();
  settings.macros[0] = "0711-123";
  struct Case {
    const char* number;
    int entry;
    const char* shown;
  };
  const Case cases[] = {
      {"+49305550111", 2, "Office"},     {"5550111", 2, "Office"},
      {"+497111234567", 3, "Home"},      {"55501", 0, "55501"},
      {"+4989555011", 0, "+4989555011"}, {"", 0, "Unknown caller"},
  };
  for (const Case& c : cases) {
    const int entry = MatchCaller(list, c.number, settings);
    EXPECT_EQ(entry, c.entry) << c.number;
    EXPECT_EQ(CallerText(list, entry, c.number), c.shown) << c.number;
  }
  EXPECT_EQ(CallerText(list, 0, "+4989555011", "Dora"), "Dora");  // the phone's own name for it
  EXPECT_EQ(CallerText(list, 2, "5550111", "Dora"), "Office");    // the list's comes first
  EXPECT_EQ(AnsweredCallRecord(list, 0, "", "Dora").label, "Dora");
  const CallRecord known = AnsweredCallRecord(list, 2, "+49305550111");
  EXPECT_EQ(known.label, "Office");
  EXPECT_EQ(known.number, "+49305550111");
  EXPECT_EQ(known.entryIndex, 0);  // a call that came in raises no count
  EXPECT_EQ(AnsweredCallRecord(list, 0, "").number, "Incoming call");  // logged as Unknown
}

TEST(IncomingCall, ReadsRingAndTheCallersNumber) {
  IncomingRing ring;
  FeedIncomingRing(ring, "\r\nRI", 100);
  EXPECT_FALSE(ring.ringing);
  FeedIncomingRing(ring, "NG\r\n\r\n+CLIP: \"+4930123\",145,,,,0\r\n", 200);
  EXPECT_TRUE(ring.ringing);
  EXPECT_EQ(ring.lastRingMs, 200);
  EXPECT_EQ(ring.number, "+4930123");
  FeedIncomingRing(ring, "\r\nNO CARRIER\r\n", 300);
  EXPECT_FALSE(ring.ringing);
}

// The number and the name of a +CLIP line, printable characters only: a
// caller cannot drive the terminal that shows them or the log they go to.
TEST(IncomingCall, ReadsTheCallerFromClipPrintableOnly) {
  struct Case {
    std::string line;
    const char* number;
    const char* name;
  };
  const Case cases[] = {
      {"+CLIP: \"+4930123\",145", "+4930123", ""},
      {R"(+CLIP: "5550111",129,"",,"Baker, Ann",0)", "5550111", "Baker, Ann"},
      {"+CLIP: \"\",128,,,,1", "", ""},  // withheld
      {"+CLIP: \"555\x1b[2J0111\x07\",129,,,\"Eve\x1b]0;x\x07\x9b\",0", "555[2J0111", "Eve]0;x"},
      {std::string("+CLIP: \"55\0"
                   "5\",129,,,\"\0\x85\",0",
                   26),
       "555", ""},
      {"+CLIP:", "", ""},
  };
  for (const Case& c : cases) {
    const ClipCaller caller = ReadClipLine(c.line);
    EXPECT_EQ(caller.number, c.number) << c.line;
    EXPECT_EQ(caller.name, c.name) << c.line;
  }
}

// RING, or "+CRING: VOICE" after AT+CRC=1, announce a voice call; the
// caller's number keeps only printable characters; the answers to the
// port's preparation are counted.
TEST(IncomingCall, TellsCallsFromOtherLines) {
  struct Case {
    std::string chunk;
    bool ringing;
    std::string number;
    int answers;
  };
  const Case cases[] = {
      {"\r\nRING\r\n", true, "", 0},
      {"\r\n+CRING: VOICE\r\n\r\n+CLIP: \"5550111\",129\r\n", true, "5550111", 0},
      {"\r\n+CRING: FAX\r\n", false, "", 0},  // no voice call: not for this program
      {"\r\n+CLIP: \"555\x1b[2J\x07\x9b"
       "0111\",129\r\n",
       false, "555[2J0111", 0},
      {std::string("\r\n+CLIP: \"55\0"
                   "5\",129\r\n",
                   20),
       false, "555", 0},
      {"\r\nOK\r\n\r\nERROR\r\n\r\n+CME ERROR: 4\r\n", false, "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    IncomingRing ring;
    FeedIncomingRing(ring, c.chunk, 100);
    EXPECT_EQ(ring.ringing, c.ringing);
    EXPECT_EQ(ring.number, c.number);
    EXPECT_EQ(ring.answers, c.answers);
  }
}

}  // namespace
}  // namespace vox
