#include "dialing/call_result.h"

#include "platform/leading_number.h"

namespace vox {

namespace {

bool Contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

// The numeric codes: 7 busy, 3 no carrier, 6 no dial tone; 1, 5 and 10 and
// above are connections at some speed.
constexpr double kBusyCode = 7;
constexpr double kNoCarrierCode = 3;
constexpr double kNoDialToneCode = 6;
constexpr double kConnectCode = 1;
constexpr double kConnect1200Code = 5;
constexpr double kFirstSpeedCode = 10;

}  // namespace

CallResult FindCallResult(std::string_view response, std::string_view lastChunk) {
  const double code = LeadingNumber(lastChunk);
  if (Contains(response, "BUSY") || code == kBusyCode) return CallResult::Busy;
  if (Contains(response, "NO CARRIER") || code == kNoCarrierCode) return CallResult::NoAnswer;
  if (Contains(response, "NO DIALTONE") || code == kNoDialToneCode) return CallResult::NoDialTone;
  if (Contains(response, "CONNECT") || code == kConnectCode || code == kConnect1200Code ||
      code >= kFirstSpeedCode)
    return CallResult::Connection;
  return CallResult::None;
}

std::string_view ResultMessage(CallResult result) {
  switch (result) {
    case CallResult::Busy: return "Busy!";
    case CallResult::NoAnswer: return "No answer.";
    case CallResult::NoDialTone: return "No dial tone.";
    case CallResult::None:
    case CallResult::Connection: return "";
  }
  return "";
}

void AppendResponse(std::string& response, std::string_view chunk) {
  response += chunk;
  if (response.size() > kResponseLimit) response.erase(0, response.size() - kResponseLimit);
}

}  // namespace vox
