/*
 * Drives calls through a voice service that reports what happens as events. Commands come in
 * through Send and act on the service at once; Pump takes the service's events, turns them into
 * line events and then sends the tones that are due. Results of both wait in one queue, events_,
 * until the next Pump hands them over. state_ follows one call of our own and one incoming call by
 * their identifiers, and an incoming call that becomes active moves into the place of our own.
 * Once gone_ is set, the service is called no more.
 */
#include "lines/dbus/bus_line.h"

#include <utility>

#include "core/failure.h"
#include "lines/phone/phone_number_parts.h"
#include "platform/text/charset_conversion.h"

namespace vox {

namespace {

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
    if (IsPhoneDigit(c)) digits += c;
  return digits;
}

}  // namespace

BusLine::BusLine(std::unique_ptr<VoiceService> service, int tildeSeconds)
    : service_(std::move(service)), tildeDelay_(tildeSeconds) {}

LineTraits BusLine::Traits() const {
  return {.knowsAnswer = true, .keepsCall = true, .reportsIncoming = true, .actsAtOnce = true};
}

std::vector<int> BusLine::WaitFds() const {
  const int fd = service_->Fd();
  if (gone_ || fd < 0) return {};
  return {fd};
}

// A default MonoTime lies in the past, so queued events make the caller pump without sleeping.
// While the tones stand at a bar there is no time to wake for: the key restarts them.
std::optional<MonoTime> BusLine::NextWake() const {
  if (!events_.empty()) return MonoTime{};  // told at once
  if (!tones_.empty() && !waitingForKey_ && tonesFrom_) return tonesFrom_;
  return std::nullopt;
}

void BusLine::Tell(LineEventKind kind) {
  LineEvent event;
  event.kind = kind;
  events_.push_back(std::move(event));
}

// The guard lets Lost be told once, however many later calls or events find the service gone.
void BusLine::Lose(const std::string& words) {
  if (gone_) return;
  gone_ = true;
  Tell(LineEventKind::Lost);
  events_.back().words = Shown(words);
}

// Every call to the service that can find it lost goes through here. A failure of kind Lost
// becomes a Lost event; any other kind goes on to the caller.
template <typename Command>
void BusLine::Run(Command command) {
  if (gone_) return;
  try {
    command();
  } catch (const RuntimeFailure& failure) {
    if (failure.kind() != FailureKind::Lost) throw;
    Lose(failure.what());
  }
}

std::vector<LineEvent> BusLine::Pump(MonoTime now) {
  Run([&] {
    for (const VoiceCallEvent& event : service_->TakeEvents()) Take(event);
  });
  // After the events, so that tones released by an answer go out in the same pass.
  SendTonesDue(now);
  return std::exchange(events_, {});
}

void BusLine::Take(const VoiceCallEvent& event) {
  using Kind = VoiceCallEvent::Kind;
  switch (event.kind) {
    case Kind::ServiceGone: Lose(service_->Name() + " went away: the call was not made."); return;
    case Kind::Refused:
      Tell(LineEventKind::Refused);
      events_.back().words = Shown(event.words);
      events_.back().explanation = Shown(service_->Name() + " answered " + event.words + ".");
      return;
    case Kind::Added:
      // The service's identifier for a dialled call is learnt here: the first call added after
      // Dial that is not incoming is taken as ours.
      if (state_.dialling && !IsIncoming(event.state)) {
        state_.dialling = false;
        state_.call = event.call;
        state_.ended = false;
        state_.answered = false;
        // A placeholder that differs from the states of a live call, so that TakeOwn, reached
        // below with this same event, reports the state the call was added in.
        state_.told = VoiceCallState::Disconnected;
      } else if (state_.call.empty() && state_.incoming.empty() && IsIncoming(event.state)) {
        state_.incoming = event.call;
        Tell(LineEventKind::Incoming);
        events_.back().number = Shown(event.number);
        events_.back().name = Shown(event.name);
        return;
      }
      break;
    default: break;
  }
  if (!state_.call.empty() && event.call == state_.call) TakeOwn(event);
  else if (!state_.incoming.empty() && event.call == state_.incoming) TakeIncoming(event);
}

// A state already told is skipped, and after the end nothing more is told: a Removed that follows
// Disconnected does not report the end twice.
void BusLine::TakeOwn(const VoiceCallEvent& event) {
  if (state_.ended) return;
  if (event.kind == VoiceCallEvent::Kind::Removed) return Ended(event.reason);
  if (event.state == state_.told) return;
  state_.told = event.state;
  switch (event.state) {
    case VoiceCallState::Dialing: Tell(LineEventKind::Dialling); break;
    case VoiceCallState::Alerting: Tell(LineEventKind::Ringing); break;
    case VoiceCallState::Active:
      // A call that goes from Active to Held and back is answered once, and its tones are queued
      // once.
      if (!state_.answered) {
        Tell(LineEventKind::Answered);
        tones_ += std::exchange(tonesAfterAnswer_, {});
      }
      state_.answered = true;
      break;
    case VoiceCallState::Held: Tell(LineEventKind::Held); break;
    case VoiceCallState::Disconnected: Ended(event.reason); break;
    default: break;
  }
}

void BusLine::TakeIncoming(const VoiceCallEvent& event) {
  const bool over =
      event.kind == VoiceCallEvent::Kind::Removed || event.state == VoiceCallState::Disconnected;
  if (event.state == VoiceCallState::Active && !over) {
    // Answered here: from now on it is the call under way.
    state_.call = std::exchange(state_.incoming, {});
    state_.answered = true;
    state_.ended = false;
    state_.told = VoiceCallState::Active;
    Tell(LineEventKind::Answered);
  } else if (over) {
    state_.incoming.clear();
    Tell(LineEventKind::IncomingGone);
  }
}

// Before the answer nobody took it: busy when the service says so (it is
// redialled either way); after it the other side hung up.
void BusLine::Ended(CallEndReason reason) {
  state_.ended = true;
  // Tones still queued must not go to a later call.
  tones_.clear();
  if (state_.answered) Tell(LineEventKind::RemoteHungUp);
  else Tell(reason == CallEndReason::Busy ? LineEventKind::Busy : LineEventKind::NoAnswer);
}

void BusLine::Dial(const std::string& text) {
  const PhoneNumberParts parts = SplitPhoneNumber(text);
  tonesAfterAnswer_ = parts.tones;
  tones_.clear();
  waitingForKey_ = false;
  tonesFrom_.reset();
  Run([&] {
    // Must come before the new state is set: an old Added event left in the queue could otherwise
    // be taken for the call dialled now.
    service_->TakeEvents();  // what came while nobody dialled is old
    state_ = CallState{};
    state_.dialling = true;
    service_->Dial(parts.dialled);
    Tell(LineEventKind::Dialled);  // at once: what comes of it, the call's events tell
  });
}

void BusLine::SendDigits(std::string& digits) {
  if (!digits.empty() && !state_.call.empty() && !state_.ended)
    Run([&] { service_->SendTones(state_.call, digits); });
  // Cleared also when there is no live call to take them: such digits are dropped, not kept for
  // later.
  digits.clear();
}

// The digits between a "~" and a "|" go out together.
void BusLine::SendTonesDue(MonoTime now) {
  // With a delay of 2 seconds, "12~34|5" started at second 10 sends "12" at once and stops; the
  // first pass from second 12 on sends "34" and tells WaitsForKey; Proceed then sends "5".
  std::string digits;
  while (!tones_.empty() && !waitingForKey_ && !gone_) {
    if (tonesFrom_ && now < *tonesFrom_) break;
    const char c = tones_.front();
    tones_.erase(0, 1);
    if (c == '~') {
      SendDigits(digits);
      tonesFrom_ = now + tildeDelay_;
    } else if (c == '|') {
      SendDigits(digits);
      waitingForKey_ = true;
      Tell(LineEventKind::WaitsForKey);
    } else if (IsPhoneDigit(c)) {
      digits += c;
    }
  }
  SendDigits(digits);
  // With nothing queued the start time goes too, so digits typed later start at once, also after a
  // "~" at the very end.
  if (tones_.empty()) tonesFrom_.reset();
}

void BusLine::Send(const LineCommand& command, MonoTime now) {
  switch (command.kind) {
    case LineCommandKind::Prepare: Tell(LineEventKind::Prepared); return;
    case LineCommandKind::Dial: Dial(command.text); return;
    case LineCommandKind::SendTones: {
      // Typed digits queue behind tones still waiting, which keeps their order. A pause under way
      // is not cut short, and at a bar they wait for Proceed.
      tones_ += ToneDigits(command.text);
      if (!tonesFrom_) tonesFrom_ = now;
      SendTonesDue(now);
      return;
    }
    case LineCommandKind::Proceed:
      waitingForKey_ = false;
      tonesFrom_ = now;
      SendTonesDue(now);
      return;
    case LineCommandKind::HangUp:
    case LineCommandKind::EndCall:
    case LineCommandKind::MakeSureEnded:  // a call that ended of itself is left alone
      tones_.clear();
      // The call is not marked ended here; that happens when the service reports it disconnected
      // or removed.
      if (!state_.call.empty() && !state_.ended) Run([&] { service_->HangUp(state_.call); });
      state_.dialling = false;
      return;
    case LineCommandKind::Reject:
      // The identifier stays until the service reports the call over, and TakeIncoming then tells
      // IncomingGone.
      if (!state_.incoming.empty()) Run([&] { service_->HangUp(state_.incoming); });
      return;
    case LineCommandKind::Answer:
      // Answered is told when the service reports the call active, not here.
      if (!state_.incoming.empty()) Run([&] { service_->Answer(state_.incoming); });
      return;
    case LineCommandKind::HandOver:
    case LineCommandKind::Cancel: return;  // the call stays as it is
  }
}

}  // namespace vox
