/*
 * Runs one call at a time over the phone's control socket, turning line commands into phone
 * commands and the phone's messages into line events. Send handles a command and queues any event
 * it causes; Pump reads the socket, lets TakeEvent and TakeResponse move state_, checks the dial's
 * deadline, sends the tones due and returns the queued events. NextWake has to agree with Pump on
 * what is due, or a tone or deadline would wait for unrelated traffic.
 */
#include "lines/sip/sip_line.h"

#include <utility>
#include <variant>

#include "core/text.h"

namespace vox {

namespace {

// A phone answers a dial at once; one that does not is taken as dialling
// after this, and the call's events tell the rest.
constexpr std::chrono::seconds kDialAnswerTime{8};

bool IsToneDigit(char c) {
  return (c >= '0' && c <= '9') || c == '*' || c == '#' || (c >= 'A' && c <= 'D');
}

}  // namespace

// Splits at the first ~ or |: "+1 555-0100~~12|3" gives the target "+15550100" and the tones
// "~~12|3". A sip: address may stand after other words, which are dropped; from the address itself
// only blanks are removed.
SipDialParts SplitSipDial(const std::string& text) {
  const size_t split = text.find_first_of("~|");
  const std::string head = text.substr(0, split);
  SipDialParts parts;
  if (const size_t address = head.find("sip:"); address != std::string::npos) {
    for (char c : head.substr(address))
      if (c != ' ') parts.target += c;
  } else {
    for (char c : head)
      if (IsToneDigit(c) || c == '+') parts.target += c;
  }
  if (split != std::string::npos) parts.tones = text.substr(split);
  return parts;
}

SipLine::SipLine(std::unique_ptr<SipControl> control, int tildeSeconds)
    : control_(std::move(control)), tildeDelay_(tildeSeconds) {}

LineTraits SipLine::Traits() const {
  return {.knowsAnswer = true, .keepsCall = true, .reportsIncoming = true};
}

std::vector<int> SipLine::WaitFds() const {
  if (lost_ || control_->Fd() < 0) return {};
  return {control_->Fd()};
}

std::optional<MonoTime> SipLine::NextWake() const {
  if (!events_.empty() || control_->HasPending()) return MonoTime{};  // told at once
  std::optional<MonoTime> wake;
  // Tones held for a key set no wake time, since Proceed is what frees them.
  if (!tones_.empty() && !waitingForKey_ && tonesFrom_) wake = tonesFrom_;
  if (dialAwaited_ && dialAnswerDue_ && (!wake || *dialAnswerDue_ < *wake)) wake = dialAnswerDue_;
  return wake;
}

void SipLine::Tell(LineEventKind kind, std::string words) {
  LineEvent event;
  event.kind = kind;
  event.words = std::move(words);
  events_.push_back(std::move(event));
}

void SipLine::Lose(const RuntimeFailure& failure) {
  // From here Command sends nothing and Pump reads nothing, so the loss is told once.
  lost_ = true;
  Tell(LineEventKind::Lost, "The connection to the SIP phone at " + control_->Address().Text() +
                                " was lost (" + failure.what() + "). Start baresip -d again.");
}

void SipLine::Command(SipCommandKind kind, const std::string& params) {
  if (lost_) return;
  try {
    control_->Send(kind, params);
  } catch (const RuntimeFailure& failure) {
    Lose(failure);
  }
}

bool SipLine::OfOurCall(const SipEvent& event) {
  // A dialled call has no id until its first event, which names it; an event without an id is
  // taken as ours.
  if (callId_.empty()) callId_ = event.id;
  return event.id.empty() || event.id == callId_;
}

void SipLine::Send(const LineCommand& command, MonoTime now) {
  switch (command.kind) {
    case LineCommandKind::Prepare: Tell(LineEventKind::Prepared); break;
    case LineCommandKind::Dial: {
      const SipDialParts parts = SplitSipDial(command.text);
      // Held back until Established, so that pauses and tones count from the answer.
      tonesAfterAnswer_ = parts.tones;
      tones_.clear();
      state_ = CallState::Dialling;
      callId_.clear();
      dialAwaited_ = true;
      dialAnswerDue_ = now + kDialAnswerTime;
      Command(SipCommandKind::Dial, parts.target);
      break;
    }
    case LineCommandKind::SendTones:
      tones_ += command.text;
      // A time already set is kept: new digits may not cut short a pause that is running.
      if (!tonesFrom_) tonesFrom_ = now;
      break;
    case LineCommandKind::Proceed:
      waitingForKey_ = false;
      tonesFrom_ = now;
      break;
    case LineCommandKind::HandOver: break;  // the call stays with the SIP phone
    case LineCommandKind::Cancel:
      // Esc before the dial's answer: the phone may be dialling, so the
      // attempt ends as Esc before the call started ends it (hung up).
      if (!std::exchange(dialAwaited_, false)) break;
      // state_ is left alone, so a later EndCall or HangUp still sends the phone its hangup.
      dialAnswerDue_.reset();
      Tell(LineEventKind::Cancelled);
      events_.back().cancelledTo = CancelledTo::EndAttempt;
      break;
    case LineCommandKind::MakeSureEnded:
    case LineCommandKind::EndCall:
    case LineCommandKind::HangUp:
    case LineCommandKind::Reject:
      // state_ becomes None before the phone confirms, so the Closed event this brings finds no
      // call and is not told as RemoteHungUp.
      tones_.clear();
      // A call that ended of itself (busy, hung up there) has nothing left to end.
      if (std::exchange(state_, CallState::None) != CallState::None)
        Command(SipCommandKind::HangUp);
      break;
    case LineCommandKind::Answer:
      if (state_ != CallState::Incoming) break;
      state_ = CallState::Answering;
      acceptAwaited_ = true;
      Command(SipCommandKind::Accept);
      break;
  }
}

void SipLine::TakeEvent(const SipEvent& event) {
  // The phone tells of a call it dials only after its answer to the dial:
  // what comes before is of an earlier call (the close of one just hung up).
  if (dialAwaited_ && event.kind != SipEventKind::Incoming) return;
  switch (event.kind) {
    case SipEventKind::Incoming:
      if (state_ != CallState::None) return;  // one call at a time
      state_ = CallState::Incoming;
      callId_ = event.id;
      Tell(LineEventKind::Incoming);
      // From the socket: shown and logged, never a command to the terminal.
      events_.back().number = PrintableOnly(event.peer);
      return;
    default: break;
  }
  if (state_ == CallState::None || !OfOurCall(event)) return;
  switch (event.kind) {
    case SipEventKind::Incoming: return;
    case SipEventKind::Ringing:
      // Told once: a second ringing or progress event finds the state already Ringing.
      if (state_ == CallState::Dialling) {
        state_ = CallState::Ringing;
        Tell(LineEventKind::Ringing);
      }
      return;
    case SipEventKind::Established:
      // An incoming call is in Answering here; its Answered comes from the reply to Accept, so it
      // is not told twice.
      if (state_ != CallState::Dialling && state_ != CallState::Ringing) return;
      state_ = CallState::Answered;
      Tell(LineEventKind::Answered);
      tones_ += tonesAfterAnswer_;
      tonesAfterAnswer_.clear();
      return;
    case SipEventKind::Closed: {
      // The state before the close decides the event: Answered gives RemoteHungUp, Incoming or
      // Answering gives IncomingGone, and a dialled call gives Busy for "486 Busy Here" or else
      // NoAnswer.
      const CallState was = std::exchange(state_, CallState::None);
      tones_.clear();
      acceptAwaited_ = false;
      if (was == CallState::Answered) Tell(LineEventKind::RemoteHungUp, event.reason);
      else if (was == CallState::Incoming || was == CallState::Answering)
        Tell(LineEventKind::IncomingGone, event.reason);
      else if (was != CallState::None)
        Tell(BusyReason(event.reason) ? LineEventKind::Busy : LineEventKind::NoAnswer,
             event.reason);
      return;
    }
  }
}

void SipLine::TakeResponse(const SipResponse& response) {
  if (acceptAwaited_ && state_ == CallState::Answering) {
    acceptAwaited_ = false;
    if (response.ok) {
      state_ = CallState::Answered;
      Tell(LineEventKind::Answered);
    } else {
      state_ = CallState::None;
      Tell(LineEventKind::Refused, response.data);
    }
    return;
  }
  if (!dialAwaited_) return;  // the answers to hang-ups and tones say nothing new
  // With this cleared, TakeEvent starts to heed the dialled call's events.
  dialAwaited_ = false;
  dialAnswerDue_.reset();
  if (response.ok) {
    Tell(LineEventKind::Dialled);
    return;
  }
  state_ = CallState::None;
  Tell(LineEventKind::Refused, response.data);
  events_.back().explanation = "The SIP phone refused the call (" + response.data +
                               "): the number was not dialled. Check it and the phone's account.";
}

void SipLine::SendTonesDue(MonoTime now) {
  while (!tones_.empty() && !waitingForKey_ && !lost_) {
    // With a delay of 2 seconds, "~~1" sets a due time at the first ~, returns here, and sets
    // another once that has passed, so the 1 leaves about 4 seconds after the start.
    if (tonesFrom_ && now < *tonesFrom_) return;
    const char c = tones_.front();
    tones_.erase(0, 1);
    if (c == '~') {
      tonesFrom_ = now + tildeDelay_;
    } else if (c == '|') {
      waitingForKey_ = true;
      Tell(LineEventKind::WaitsForKey);
    } else if (IsToneDigit(c)) {
      Command(SipCommandKind::Tone, std::string(1, c));
    }
  }
  // Without this, a ~ at the very end would leave a due time behind that delays tones queued
  // later.
  if (tones_.empty()) tonesFrom_.reset();
}

std::vector<LineEvent> SipLine::Pump(MonoTime now) {
  if (!lost_) {
    try {
      for (const CtrlMessage& message : control_->Read()) {
        if (const auto* event = std::get_if<SipEvent>(&message)) TakeEvent(*event);
        else if (const auto* response = std::get_if<SipResponse>(&message)) TakeResponse(*response);
      }
    } catch (const RuntimeFailure& failure) {
      Lose(failure);
    }
  }
  if (dialAwaited_ && dialAnswerDue_ && now >= *dialAnswerDue_) {
    // A refusal that comes after this finds dialAwaited_ false and is passed over.
    dialAwaited_ = false;
    dialAnswerDue_.reset();
    Tell(LineEventKind::Dialled);
  }
  // Runs after the messages, so that a close read just now has cleared tones_ before one is sent.
  SendTonesDue(now);
  return std::exchange(events_, {});
}

}  // namespace vox
