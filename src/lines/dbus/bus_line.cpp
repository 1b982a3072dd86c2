#include "lines/dbus/bus_line.h"

#include "platform/text/charset_conversion.h"

namespace vox {

namespace {

LineEvent EventOf(LineEventKind kind) {
  LineEvent event;
  event.kind = kind;
  return event;
}

bool IsIncoming(VoiceCallState state) {
  return state == VoiceCallState::Incoming || state == VoiceCallState::Waiting;
}

// What the service says (UTF-8, from another program) as the screen and the
// log hold text: code page 437, no control characters.
std::string Shown(const std::string& text) { return TransliterateToCp437(text); }

// What a phone or a tone generator takes of a text: digits, "*", "#".
std::string ToneDigits(const std::string& text) {
  std::string digits;
  for (char c : text)
    if ((c >= '0' && c <= '9') || c == '*' || c == '#') digits += c;
  return digits;
}

}  // namespace

LineTraits BusLine::Traits() const {
  return {.knowsAnswer = true, .keepsCall = true, .reportsIncoming = true};
}

std::vector<int> BusLine::WaitFds() const {
  const int fd = link_.WaitFd();
  if (fd < 0) return {};
  return {fd};
}

std::vector<LineEvent> BusLine::Pump(MonoTime) {
  std::vector<LineEvent> events;
  if (state_.prepared) {
    state_.prepared = false;
    events.push_back(EventOf(LineEventKind::Prepared));
  }
  for (const VoiceCallEvent& event : link_.TakeEvents()) Take(event, events);
  return events;
}

void BusLine::Take(const VoiceCallEvent& event, std::vector<LineEvent>& events) {
  using Kind = VoiceCallEvent::Kind;
  switch (event.kind) {
    case Kind::ServiceGone: {
      LineEvent lost = EventOf(LineEventKind::Lost);
      lost.words = Shown(link_.service().Name() + " went away.");
      events.push_back(lost);
      return;
    }
    case Kind::Refused: {
      LineEvent refused = EventOf(LineEventKind::Refused);
      refused.words = Shown(event.words);
      refused.explanation = Shown(link_.service().Name() + " answered " + event.words + ".");
      events.push_back(refused);
      return;
    }
    case Kind::Added:
      if (state_.dialling && !IsIncoming(event.state)) {
        state_.dialling = false;
        state_.call = event.call;
        state_.ended = false;
        state_.answered = false;
        state_.told = VoiceCallState::Disconnected;
      } else if (state_.call.empty() && state_.incoming.empty() && IsIncoming(event.state)) {
        state_.incoming = event.call;
        LineEvent incoming = EventOf(LineEventKind::Incoming);
        incoming.number = Shown(event.number);
        incoming.name = Shown(event.name);
        events.push_back(incoming);
        return;
      }
      break;
    default: break;
  }
  if (!state_.call.empty() && event.call == state_.call) TakeOwn(event, events);
  else if (!state_.incoming.empty() && event.call == state_.incoming) TakeIncoming(event, events);
}

void BusLine::TakeOwn(const VoiceCallEvent& event, std::vector<LineEvent>& events) {
  if (state_.ended) return;
  if (event.kind == VoiceCallEvent::Kind::Removed) return Ended(event.reason, events);
  if (event.state == state_.told) return;
  state_.told = event.state;
  switch (event.state) {
    case VoiceCallState::Dialing: events.push_back(EventOf(LineEventKind::Dialling)); break;
    case VoiceCallState::Alerting: events.push_back(EventOf(LineEventKind::Ringing)); break;
    case VoiceCallState::Active:
      if (!state_.answered) events.push_back(EventOf(LineEventKind::Answered));
      state_.answered = true;
      break;
    case VoiceCallState::Held: events.push_back(EventOf(LineEventKind::Held)); break;
    case VoiceCallState::Disconnected: Ended(event.reason, events); break;
    default: break;
  }
}

void BusLine::TakeIncoming(const VoiceCallEvent& event, std::vector<LineEvent>& events) {
  const bool over =
      event.kind == VoiceCallEvent::Kind::Removed || event.state == VoiceCallState::Disconnected;
  if (event.state == VoiceCallState::Active && !over) {
    // Answered here: from now on it is the call under way.
    state_.call = state_.incoming;
    state_.incoming.clear();
    state_.answered = true;
    state_.ended = false;
    state_.told = VoiceCallState::Active;
    events.push_back(EventOf(LineEventKind::Answered));
  } else if (over) {
    state_.incoming.clear();
    events.push_back(EventOf(LineEventKind::IncomingGone));
  }
}

// Before the answer nobody took it: busy when the service says so (it is
// redialled either way); after it the other side hung up.
void BusLine::Ended(CallEndReason reason, std::vector<LineEvent>& events) {
  state_.ended = true;
  if (state_.answered) events.push_back(EventOf(LineEventKind::RemoteHungUp));
  else
    events.push_back(
        EventOf(reason == CallEndReason::Busy ? LineEventKind::Busy : LineEventKind::NoAnswer));
}

void BusLine::Send(const LineCommand& command, MonoTime) {
  VoiceService& service = link_.service();
  switch (command.kind) {
    case LineCommandKind::Prepare: state_.prepared = true; return;
    case LineCommandKind::Dial:
      state_.dialling = true;
      state_.call.clear();
      service.Dial(command.text);
      return;
    case LineCommandKind::SendTones: {
      const std::string digits = ToneDigits(command.text);
      if (!digits.empty() && !state_.call.empty()) service.SendTones(state_.call, digits);
      return;
    }
    case LineCommandKind::HangUp:
    case LineCommandKind::EndCall:
      if (!state_.call.empty() && !state_.ended) service.HangUp(state_.call);
      state_.dialling = false;
      return;
    case LineCommandKind::Reject:
      if (!state_.incoming.empty()) service.HangUp(state_.incoming);
      return;
    case LineCommandKind::Answer:
      if (!state_.incoming.empty()) service.Answer(state_.incoming);
      return;
    case LineCommandKind::HandOver:
    case LineCommandKind::Proceed:
    case LineCommandKind::Cancel:
    case LineCommandKind::MakeSureEnded:
      return;  // the call stays as it is; the service ends its own
  }
}

}  // namespace vox
