#include <string>
#include <string_view>

#include "calls/call_result.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

namespace vox::fuzz {

namespace {

bool Holds(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

}  // namespace

int FuzzModemResponse(const uint8_t* data, size_t size) {
  // The input is the chunks the modem sends, one after another, cut at
  // byte 0.
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string response, everything;
  for (;;) {
    const size_t cut = rest.find('\0');
    const std::string_view chunk = rest.substr(0, cut);
    AppendResponse(response, chunk);
    everything += chunk;
    Require(response.size() <= kResponseLimit, "the response text outgrew its limit");
    Require(
        everything.size() >= response.size() &&
            everything.compare(everything.size() - response.size(), response.size(), response) == 0,
        "the response text is not the latest characters received");

    const CallResult result = FindCallResult({.response = response, .lastChunk = chunk});
    // The first result word found wins, in this order.
    if (Holds(response, "BUSY")) Require(result == CallResult::Busy, "BUSY not taken as busy");
    else if (Holds(response, "NO CARRIER") && result != CallResult::Busy)
      Require(result == CallResult::NoAnswer, "NO CARRIER not taken as no answer");
    if (result == CallResult::None) {
      for (std::string_view word :
           {"BUSY", "NO CARRIER", "NO ANSWER", "NO DIALTONE", "NO DIAL TONE", "CONNECT", "ERROR"})
        Require(!Holds(response, word), "a result word went unseen");
    }
    // What the modem says while it waits is a whole line of the response.
    const std::string_view word = LatestProgressWord(response);
    Require(word.empty() || Holds(response, std::string(word) + "\r") ||
                Holds(response, std::string(word) + "\n"),
            "a progress word that is no whole line");
    // The acknowledgement wait's answer is the later of OK and ERROR.
    const CommandAnswer answer = FindCommandAnswer(response);
    if (answer.kind == CommandAnswer::Kind::Error)
      Require(!answer.words.empty(), "a refusal without its words");
    if (answer.kind == CommandAnswer::Kind::None)
      Require(!Holds(response, "OK") && !Holds(response, "ERROR"), "an answer went unseen");
    const bool redialled = result == CallResult::Busy || result == CallResult::NoAnswer ||
                           result == CallResult::NoDialTone;
    Require(ResultMessage(result).empty() != redialled, "a redialled result without its message");
    if (cut == std::string_view::npos) return 0;
    rest.remove_prefix(cut + 1);
  }
}

}  // namespace vox::fuzz
