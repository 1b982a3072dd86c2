#pragma once
// The modem's answers, all read here: the acknowledgement of a command line
// (OK, or ERROR when the modem refuses it), the result words of a dial, and
// the words a modem sends while it waits for the far end.

#include <string>
#include <string_view>

namespace vox {

// The response text keeps only this many of the latest characters.
inline constexpr size_t kResponseLimit = 100;

enum class CallResult { None, Busy, NoAnswer, NoDialTone, Connection, Refused };

// Busy, no answer, no dial tone, connection, refused: the first of them found
// wins. Words are looked for in the response text, numeric codes in each
// line of the latest chunk. Other makers' words count as well: "NO ANSWER"
// (8) is no answer, "NO DIAL TONE" no dial tone; ERROR (4) and "+CME ERROR:"
// mean the modem refused the dial command.
struct ModemText {
  std::string_view response;   // the response text kept so far
  std::string_view lastChunk;  // what the latest read brought
};
CallResult FindCallResult(const ModemText& text);

// The row-25 message of a result that is redialled ("" for the others).
std::string_view ResultMessage(CallResult result);

// The latest word in the response that tells what the line does while the
// modem waits ("RINGING", "VOICE", "RING"; "" when none has come). Only a
// whole line counts, so RING is not read out of RINGING.
std::string_view LatestProgressWord(std::string_view response);

// Appends chunk to the response text, then keeps only its last characters.
void AppendResponse(std::string& response, std::string_view chunk);

// How the modem answered a command line: the later of an acknowledgement
// ("OK" or the numeric 0) and a refusal ("ERROR", "+CME ERROR: n" or the
// numeric 4) in the response.
struct CommandAnswer {
  enum class Kind { None, Ok, Error } kind = Kind::None;
  std::string words;  // Error: the refusal as the modem wrote it ("ERROR", "+CME ERROR: 3")
};
CommandAnswer FindCommandAnswer(std::string_view response);

}  // namespace vox
