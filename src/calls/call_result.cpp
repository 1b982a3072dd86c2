#include "calls/call_result.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/leading_number.h"

namespace vox {

namespace {

bool Contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [text](std::string_view w) { return Contains(text, w); });
}

// The numeric codes: 7 busy, 3 no carrier, 8 no answer, 6 no dial tone, 4
// error; 1, 5 and 10 and above are connections at some speed.
constexpr double kBusyCode = 7;
constexpr double kNoCarrierCode = 3;
constexpr double kNoAnswerCode = 8;
constexpr double kNoDialToneCode = 6;
constexpr double kConnectCode = 1;
constexpr double kConnect1200Code = 5;
constexpr double kFirstSpeedCode = 10;
constexpr double kErrorCode = 4;

// The lines of a text, split at CR and LF (empty lines included).
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// The number values of the lines of a chunk. The modem ends a numeric
// result code with CR; a chunk can hold more than the code (the echo of the
// dial command and the code, when both came during the dial wait), so each
// line is read as a number, not only the chunk's start.
std::vector<double> LineCodes(std::string_view chunk) {
  std::vector<double> codes;
  for (std::string_view line : Lines(chunk)) codes.push_back(LeadingNumber(line));
  return codes;
}

bool AnyCode(const std::vector<double>& codes, bool (*matches)(double)) {
  return std::any_of(codes.begin(), codes.end(), matches);
}

// Where the last numeric code digit stands: the digit and CR starting a
// line (after an echoed command it reads CR digit CR; a modem without echo
// sends the digit and CR alone). npos when there is none.
size_t LastNumericCode(std::string_view response, char digit) {
  const char code[] = {digit, '\r'};
  const std::string_view wanted(code, 2);
  size_t last = std::string_view::npos;
  for (size_t at = response.find(wanted); at != std::string_view::npos;
       at = response.find(wanted, at + 1))
    if (at == 0 || response[at - 1] == '\r' || response[at - 1] == '\n') last = at;
  return last;
}

// The later of two places, npos counting as none.
size_t Later(size_t a, size_t b) {
  if (a == std::string_view::npos) return b;
  if (b == std::string_view::npos) return a;
  return std::max(a, b);
}

// The line of text that holds position at.
std::string_view LineAt(std::string_view text, size_t at) {
  const size_t start = text.find_last_of("\r\n", at);
  const size_t from = start == std::string_view::npos ? 0 : start + 1;
  const size_t end = text.find_first_of("\r\n", at);
  return text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
}

}  // namespace

CallResult FindCallResult(const ModemText& text) {
  const std::string_view response = text.response;
  const std::vector<double> codes = LineCodes(text.lastChunk);
  if (Contains(response, "BUSY") || AnyCode(codes, [](double c) { return c == kBusyCode; }))
    return CallResult::Busy;
  if (ContainsAny(response, {"NO CARRIER", "NO ANSWER"}) ||
      AnyCode(codes, [](double c) { return c == kNoCarrierCode || c == kNoAnswerCode; }))
    return CallResult::NoAnswer;
  if (ContainsAny(response, {"NO DIALTONE", "NO DIAL TONE"}) ||
      AnyCode(codes, [](double c) { return c == kNoDialToneCode; }))
    return CallResult::NoDialTone;
  if (Contains(response, "CONNECT") || AnyCode(codes, [](double c) {
        return c == kConnectCode || c == kConnect1200Code || c >= kFirstSpeedCode;
      }))
    return CallResult::Connection;
  // "ERROR" covers the "+CME ERROR: n" of phones as well.
  if (Contains(response, "ERROR") || AnyCode(codes, [](double c) { return c == kErrorCode; }))
    return CallResult::Refused;
  return CallResult::None;
}

std::string_view ResultMessage(CallResult result) {
  switch (result) {
    case CallResult::Busy: return "Busy!";
    case CallResult::NoAnswer: return "No answer.";
    case CallResult::NoDialTone: return "No dial tone.";
    case CallResult::None:
    case CallResult::Connection:
    case CallResult::Refused: return "";
  }
  return "";
}

std::string_view LatestProgressWord(std::string_view response) {
  static constexpr std::array<std::string_view, 3> kWords{"RINGING", "VOICE", "RING"};
  std::vector<std::string_view> lines = Lines(response);
  lines.pop_back();                          // not ended yet: the word may still be coming
  std::reverse(lines.begin(), lines.end());  // the latest first
  for (std::string_view line : lines)
    for (std::string_view word : kWords)
      if (line == word) return word;
  return "";
}

void AppendResponse(std::string& response, std::string_view chunk) {
  response += chunk;
  if (response.size() > kResponseLimit) response.erase(0, response.size() - kResponseLimit);
}

CommandAnswer FindCommandAnswer(std::string_view response) {
  const size_t ok = Later(response.rfind("OK"), LastNumericCode(response, '0'));
  const size_t wordError = response.rfind("ERROR");
  const size_t error = Later(wordError, LastNumericCode(response, '4'));
  if (ok == std::string_view::npos && error == std::string_view::npos) return {};
  if (error == std::string_view::npos || (ok != std::string_view::npos && ok > error))
    return {CommandAnswer::Kind::Ok, ""};
  // The refusal as the modem wrote it; the bare digit is ERROR in words.
  std::string words = error == wordError ? std::string(LineAt(response, error)) : "ERROR";
  return {CommandAnswer::Kind::Error, words};
}

}  // namespace vox
