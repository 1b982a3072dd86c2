#include "dialing/call_result.h"

#include <algorithm>
#include <vector>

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

// The number values of the lines of a chunk. The modem ends a numeric
// result code with CR; a chunk can hold more than the code (the echo of the
// dial command and the code, when both came during the dial wait), so each
// line is read as a number, not only the chunk's start.
std::vector<double> LineCodes(std::string_view chunk) {
  std::vector<double> codes;
  size_t start = 0;
  for (;;) {
    const size_t end = chunk.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      codes.push_back(LeadingNumber(chunk.substr(start)));
      return codes;
    }
    codes.push_back(LeadingNumber(chunk.substr(start, end - start)));
    start = end + 1;
  }
}

bool AnyCode(const std::vector<double>& codes, bool (*matches)(double)) {
  return std::any_of(codes.begin(), codes.end(), matches);
}

}  // namespace

CallResult FindCallResult(std::string_view response, std::string_view lastChunk) {
  const std::vector<double> codes = LineCodes(lastChunk);
  if (Contains(response, "BUSY") || AnyCode(codes, [](double c) { return c == kBusyCode; }))
    return CallResult::Busy;
  if (Contains(response, "NO CARRIER") ||
      AnyCode(codes, [](double c) { return c == kNoCarrierCode; }))
    return CallResult::NoAnswer;
  if (Contains(response, "NO DIALTONE") ||
      AnyCode(codes, [](double c) { return c == kNoDialToneCode; }))
    return CallResult::NoDialTone;
  if (Contains(response, "CONNECT") || AnyCode(codes, [](double c) {
        return c == kConnectCode || c == kConnect1200Code || c >= kFirstSpeedCode;
      }))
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
