#include "calls/call_result.h"

#include <gtest/gtest.h>

#include <string>

namespace vox {
namespace {

TEST(CallResult, WordsAndNumericCodesInTheirOrder) {
  const struct {
    const char* response;
    const char* lastChunk;
    CallResult expected;
  } cases[] = {
      {"ATDT5550110\r\r\nBUSY\r\n", "\r\nBUSY\r\n", CallResult::Busy},
      {"\r\nNO CARRIER\r\n", "", CallResult::NoAnswer},
      {"\r\nNO DIALTONE\r\n", "", CallResult::NoDialTone},
      {"\r\nCONNECT 2400\r\n", "\r\nCONNECT 2400\r\n", CallResult::Connection},
      {"", "7\r", CallResult::Busy},
      {"", " 3\r", CallResult::NoAnswer},  // leading blanks skipped
      {"", "6\r", CallResult::NoDialTone},
      {"", "1\r", CallResult::Connection},
      {"", "5\r", CallResult::Connection},
      {"", "10\r", CallResult::Connection},
      {"", "2\r", CallResult::None},      // RING
      {"", "0\r", CallResult::None},      // OK
      {"", "8\r", CallResult::NoAnswer},  // NO ANSWER
      {"\r\nNO ANSWER\r\n", "", CallResult::NoAnswer},
      {"\r\nNO DIAL TONE\r\n", "", CallResult::NoDialTone},  // another maker's blank
      {"\r\nCONNECT 9600/ARQ\r\n", "", CallResult::Connection},
      {"ATDT5550110\r\r\nERROR\r\n", "", CallResult::Refused},
      {"ATDT5550110\r4\r", "ATDT5550110\r4\r", CallResult::Refused},
      {"\r\n+CME ERROR: 30\r\n", "", CallResult::Refused},
      {"\r\nRINGING\r\n\r\nVOICE\r\n", "\r\nVOICE\r\n", CallResult::None},
      {"ATDT5550110\r", "ATDT5550110\r", CallResult::None},  // the echo alone
      // The echo of the dial command and the code read in one chunk.
      {"ATDT5550110\r7\r", "ATDT5550110\r7\r", CallResult::Busy},
      // Several at once: busy, no answer, no dial tone, connection.
      {"CONNECT NO DIALTONE NO CARRIER BUSY", "", CallResult::Busy},
      {"CONNECT NO DIALTONE NO CARRIER", "", CallResult::NoAnswer},
      {"CONNECT", "6\r", CallResult::NoDialTone},
      {"busy", "", CallResult::None},  // capital letters only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.response) + " / " + c.lastChunk);
    EXPECT_EQ(FindCallResult({.response = c.response, .lastChunk = c.lastChunk}), c.expected);
  }
}

TEST(CallResult, TheResponseKeepsItsLast100Characters) {
  std::string response(98, 'x');
  AppendResponse(response, "\r\nBU");
  EXPECT_EQ(response, std::string(96, 'x') + "\r\nBU");
  AppendResponse(response, "SY\r\n");
  EXPECT_EQ(response.size(), 100u);
  EXPECT_EQ(response, std::string(92, 'x') + "\r\nBUSY\r\n");
  EXPECT_EQ(FindCallResult({.response = response, .lastChunk = ""}), CallResult::Busy);
  AppendResponse(response, std::string(150, 'y'));
  EXPECT_EQ(response, std::string(100, 'y'));
}

// The words a modem sends while it waits: only a whole line counts, the
// latest one wins.
TEST(CallResult, TheLatestProgressWord) {
  const struct {
    const char* response;
    const char* word;
  } cases[] = {
      {"ATDT5550110\r\r\nRINGING\r\n", "RINGING"},
      {"\r\nRINGING\r\n\r\nVOICE\r\n", "VOICE"},
      {"\r\nRING\r\n", "RING"},
      {"\r\nRINGING", ""},  // not ended yet
      {"\r\nNO CARRIER\r\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LatestProgressWord(c.response), c.word) << c.response;
}

TEST(CallResult, MessagesOfTheRedialledResults) {
  EXPECT_EQ(ResultMessage(CallResult::Busy), "Busy!");
  EXPECT_EQ(ResultMessage(CallResult::NoAnswer), "No answer.");
  EXPECT_EQ(ResultMessage(CallResult::NoDialTone), "No dial tone.");
}

}  // namespace
}  // namespace vox
