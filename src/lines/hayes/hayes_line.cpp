#include "lines/hayes/hayes_line.h"

#include "calls/call_result.h"
#include "core/failure.h"

namespace vox {

namespace {

LineEvent EventOf(LineEventKind kind, std::string words = "") {
  LineEvent event;
  event.kind = kind;
  event.words = std::move(words);
  return event;
}

LineEventKind KindOf(CallResult result) {
  switch (result) {
    case CallResult::Busy: return LineEventKind::Busy;
    case CallResult::NoAnswer: return LineEventKind::NoAnswer;
    case CallResult::NoDialTone: return LineEventKind::NoDialTone;
    case CallResult::Connection: return LineEventKind::DataConnection;
    case CallResult::Refused:
    case CallResult::None: break;
  }
  return LineEventKind::Refused;
}

}  // namespace

std::string DialRefusalText(std::string_view response) {
  const CommandAnswer answer = FindCommandAnswer(response);
  return "The modem answered " + (answer.words.empty() ? std::string("ERROR") : answer.words) +
         " to the dial command: the number was not dialled. Check it and the dial prefix.";
}

std::vector<int> HayesLine::WaitFds() const {
  const int fd = link_.WaitFd();
  if (fd < 0) return {};
  return {fd};
}

std::vector<LineEvent> HayesLine::LookAtWords() {
  const CallResult result = FindCallResult({.response = response_, .lastChunk = lastChunk_});
  lastChunk_.clear();
  if (result != CallResult::None) {
    LineEvent event = EventOf(KindOf(result));
    if (result == CallResult::Refused) {
      event.words = FindCommandAnswer(response_).words;
      if (event.words.empty()) event.words = "ERROR";
      event.explanation = DialRefusalText(response_);
    }
    response_.clear();  // told once: the next words start afresh
    lastWord_.clear();
    return {event};
  }
  if (const std::string_view word = LatestProgressWord(response_);
      !word.empty() && word != lastWord_) {
    lastWord_ = word;
    return {EventOf(LineEventKind::Progress, lastWord_)};
  }
  return {};
}

std::vector<LineEvent> HayesLine::Pump(MonoTime) {
  std::vector<LineEvent> events = LookAtWords();
  link_.CheckLine();
  bool read = false;
  // Every character waiting, read; all that one look read is the last
  // chunk, since a port may hand a numeric code and its CR to two reads.
  while (link_.ModemWaiting() != 0) {
    std::string chunk = link_.ReadModem();
    if (chunk.empty()) break;  // a count without data must not hold the loop
    AppendResponse(response_, chunk);
    lastChunk_ += chunk;
    read = true;
  }
  if (read) {
    std::vector<LineEvent> more = LookAtWords();
    events.insert(events.end(), more.begin(), more.end());
  }
  return events;
}

void HayesLine::Send(const LineCommand& command, MonoTime) {
  if (command.kind != LineCommandKind::SendTones)
    throw RuntimeFailure("the landline modem takes this command through the dialing steps");
  link_.WriteModem("ATDT" + command.text);
  link_.WriteModemLine(";");
}

}  // namespace vox
