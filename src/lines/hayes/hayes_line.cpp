/*
 * Runs modem commands as scripts and, while none runs, reads the port for result and progress
 * words. Send starts a script or queues an immediate answer; Pump moves the script on and turns
 * its end into an event through Outcome. With no script running, Pump gathers what waits into the
 * response text, which LookAtWords judges. A dial links the two: Outcome appends what the modem
 * said during dialling to the response, so a result in it is found by the next Pump.
 */
#include "lines/hayes/hayes_line.h"

#include "calls/call_result.h"
#include "core/failure.h"
#include "lines/hayes/hayes_scripts.h"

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
    // None is listed only to complete the switch: LookAtWords asks for a kind after ruling it out.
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
  // A command's waits leave what comes unread: it would wake every sleep.
  if (fd < 0 || (runner_.Running() && !runner_.WatchesPort())) return {};
  return {fd};
}

std::optional<MonoTime> HayesLine::NextWake() const {
  // An answer queued by Send brings no data to the port, so its own time is given as the wake; a
  // sleeper watching the descriptor alone would miss it.
  if (toldAt_) return toldAt_;
  return runner_.NextWake();
}

std::vector<LineEvent> HayesLine::LookAtWords() {
  const CallResult result = FindCallResult({.response = response_, .lastChunk = lastChunk_});
  // Emptied once judged, so that the chunk Pump gathers next holds the characters of that one look
  // alone.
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

std::vector<LineEvent> HayesLine::Outcome(const ScriptEnd& end) {
  const Running what = running_;
  // Cleared whatever the ending was, so that the next Pump reads the port instead of the finished
  // script.
  running_ = Running::None;
  if (what == Running::Dial) {
    // What the first part of a split dial brought starts the response text.
    const std::string& answer = runner_.DialAnswer();
    AppendResponse(response_, answer);
    lastChunk_ = answer;
  }
  LineEvent event;
  switch (end.kind) {
    case ScriptEnd::Kind::Done:
      if (what == Running::Prepare) event.kind = LineEventKind::Prepared;
      else if (what == Running::Dial) {
        event.kind = LineEventKind::Dialled;
        // A result of the first part's own: it is read after the shortest wait.
        event.dialTime = std::chrono::seconds(end.early ? 1 : dialSeconds_);
      } else event.kind = LineEventKind::Acknowledged;
      break;
    case ScriptEnd::Kind::Cancelled:
      event.kind = LineEventKind::Cancelled;
      event.cancelledTo = end.cancelledTo;
      break;
    case ScriptEnd::Kind::Refused:
      event.kind = LineEventKind::Refused;
      event.words = end.words;
      event.explanation = end.explanation;
      break;
    case ScriptEnd::Kind::NotResponding: event.kind = LineEventKind::NotResponding; break;
  }
  return {event};
}

std::vector<LineEvent> HayesLine::Pump(MonoTime now) {
  std::vector<LineEvent> events;
  events.swap(told_);
  toldAt_.reset();
  // While a script runs, the response text is not judged here; even when the script ends in this
  // pass, that waits for the next Pump.
  if (running_ != Running::None) {
    std::optional<ScriptEnd> end;
    std::vector<LineEvent> steps = runner_.Pump(now, end);
    events.insert(events.end(), steps.begin(), steps.end());
    if (end) {
      std::vector<LineEvent> outcome = Outcome(*end);
      events.insert(events.end(), outcome.begin(), outcome.end());
    }
    return events;
  }
  std::vector<LineEvent> words = LookAtWords();
  events.insert(events.end(), words.begin(), words.end());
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

void HayesLine::Start(Running what, Script script, MonoTime now) {
  running_ = what;
  runner_.Start(std::move(script), now);
}

void HayesLine::Tell(LineEvent event, MonoTime now) {
  told_.push_back(std::move(event));
  toldAt_ = now;
}

void HayesLine::Send(const LineCommand& command, MonoTime now) {
  // Taken before the settings check, as a line without settings sends tones too. For "12" the
  // modem gets ATDT12; and the ";" brings it back to command mode after the digits.
  if (command.kind == LineCommandKind::SendTones) {
    link_.WriteModem("ATDT" + command.text);
    link_.WriteModemLine(";");
    if (settings_) Tell(EventOf(LineEventKind::Acknowledged), now);
    return;
  }
  if (!settings_)
    throw RuntimeFailure("the landline modem takes this command through the dialing steps");
  switch (command.kind) {
    case LineCommandKind::Prepare:
      return Start(Running::Prepare, HayesPreparation(*settings_, hangUpSuppressed_), now);
    case LineCommandKind::Dial: {
      HayesDial dial = HayesDialCommand(*settings_, command.text);
      // The wait is counted as the script is built: with tildeSeconds at 2, a pulse number with
      // one "~" adds 2 for the pause and 3 + 7 at the end, 12 in all.
      dialSeconds_ = dial.dialSeconds;
      // Outcome appends this text to the response, so an earlier dial's answer must not be left in
      // it.
      runner_.DialAnswer().clear();
      return Start(Running::Dial, std::move(dial.script), now);
    }
    case LineCommandKind::EndCall:
    case LineCommandKind::HandOver:
      // With hang-up suppressed the modem is sent nothing, yet the caller still gets its
      // Acknowledged; a plain HangUp skips this test.
      if (hangUpSuppressed_) return Tell(EventOf(LineEventKind::Acknowledged), now);
      [[fallthrough]];
    case LineCommandKind::HangUp: return Start(Running::HangUp, HayesHangUp(*settings_), now);
    // Acts on the script under way and leaves running_ alone, so Outcome still knows which command
    // ended.
    case LineCommandKind::Cancel: return runner_.Cancel(now);
    case LineCommandKind::Proceed: return runner_.Proceed(now);
    case LineCommandKind::MakeSureEnded:
    case LineCommandKind::Answer:
    case LineCommandKind::Reject:
    case LineCommandKind::SendTones: return Tell(EventOf(LineEventKind::Acknowledged), now);
  }
}

}  // namespace vox
