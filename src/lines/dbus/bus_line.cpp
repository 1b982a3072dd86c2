#include "lines/dbus/bus_line.h"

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
  if (prepared_) {
    prepared_ = false;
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
      lost.words = link_.service().Name() + " went away.";
      events.push_back(lost);
      return;
    }
    case Kind::Refused: {
      LineEvent refused = EventOf(LineEventKind::Refused);
      refused.words = event.words;
      refused.explanation = link_.service().Name() + " answered " + event.words + ".";
      events.push_back(refused);
      return;
    }
    case Kind::Added:
      if (dialling_ && !IsIncoming(event.state)) {
        dialling_ = false;
        call_ = event.call;
        ended_ = false;
        answered_ = false;
        told_ = VoiceCallState::Disconnected;
      } else if (call_.empty() && incoming_.empty() && IsIncoming(event.state)) {
        incoming_ = event.call;
        LineEvent incoming = EventOf(LineEventKind::Incoming);
        incoming.number = event.number;
        incoming.name = event.name;
        events.push_back(incoming);
        return;
      }
      break;
    default: break;
  }
  if (!call_.empty() && event.call == call_) TakeOwn(event, events);
  else if (!incoming_.empty() && event.call == incoming_) TakeIncoming(event, events);
}

void BusLine::TakeOwn(const VoiceCallEvent& event, std::vector<LineEvent>& events) {
  if (ended_) return;
  if (event.kind == VoiceCallEvent::Kind::Removed) return Ended(event.reason, events);
  if (event.state == told_) return;
  told_ = event.state;
  switch (event.state) {
    case VoiceCallState::Dialing: events.push_back(EventOf(LineEventKind::Dialling)); break;
    case VoiceCallState::Alerting: events.push_back(EventOf(LineEventKind::Ringing)); break;
    case VoiceCallState::Active:
      if (!answered_) events.push_back(EventOf(LineEventKind::Answered));
      answered_ = true;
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
    call_ = incoming_;
    incoming_.clear();
    answered_ = true;
    ended_ = false;
    told_ = VoiceCallState::Active;
    events.push_back(EventOf(LineEventKind::Answered));
  } else if (over) {
    incoming_.clear();
    events.push_back(EventOf(LineEventKind::IncomingGone));
  }
}

// Before the answer nobody took it: busy when the service says so (it is
// redialled either way); after it the other side hung up.
void BusLine::Ended(CallEndReason reason, std::vector<LineEvent>& events) {
  ended_ = true;
  if (answered_) events.push_back(EventOf(LineEventKind::RemoteHungUp));
  else
    events.push_back(
        EventOf(reason == CallEndReason::Busy ? LineEventKind::Busy : LineEventKind::NoAnswer));
}

void BusLine::Send(const LineCommand& command, MonoTime) {
  VoiceService& service = link_.service();
  switch (command.kind) {
    case LineCommandKind::Prepare: prepared_ = true; return;
    case LineCommandKind::Dial:
      dialling_ = true;
      call_.clear();
      service.Dial(command.text);
      return;
    case LineCommandKind::SendTones: {
      const std::string digits = ToneDigits(command.text);
      if (!digits.empty() && !call_.empty()) service.SendTones(call_, digits);
      return;
    }
    case LineCommandKind::HangUp:
    case LineCommandKind::EndCall:
      if (!call_.empty() && !ended_) service.HangUp(call_);
      dialling_ = false;
      return;
    case LineCommandKind::Reject:
      if (!incoming_.empty()) service.HangUp(incoming_);
      return;
    case LineCommandKind::Answer:
      if (!incoming_.empty()) service.Answer(incoming_);
      return;
    case LineCommandKind::HandOver:
    case LineCommandKind::Proceed: return;  // the call stays as it is
  }
}

}  // namespace vox
