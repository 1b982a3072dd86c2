#include "calls/call_session.h"

#include <algorithm>
#include <utility>

namespace vox {

namespace {

using std::chrono::seconds;

constexpr seconds kTonesWait{1};  // after keypad tones, before the progress screen again

CallEffect Effect(CallEffect::Kind kind) {
  CallEffect effect;
  effect.kind = kind;
  return effect;
}

CallEffect Command(LineCommandKind kind, std::string text = "") {
  CallEffect effect = Effect(CallEffect::Kind::Command);
  effect.command = {kind, std::move(text)};
  return effect;
}

CallEffect Redraw(bool top = false) {
  CallEffect effect = Effect(CallEffect::Kind::Redraw);
  effect.top = top;
  return effect;
}

CallEffect EndEffect(CallEnd end) {
  CallEffect effect = Effect(CallEffect::Kind::Ended);
  effect.end = end;
  return effect;
}

CallEffect KeypadBox(char digit) {
  CallEffect effect = Effect(CallEffect::Kind::OpenKeypadBox);
  effect.digit = digit;
  return effect;
}

std::string_view StateWords(LineEventKind kind) {
  return kind == LineEventKind::Ringing ? "Ringing..." : "Dialing...";
}

RedialResult RedialResultOf(LineEventKind kind) {
  switch (kind) {
    case LineEventKind::Busy: return RedialResult::Busy;
    case LineEventKind::NoAnswer: return RedialResult::NoAnswer;
    case LineEventKind::NoDialTone: return RedialResult::NoDialTone;
    default: return RedialResult::None;
  }
}

void Append(CallEffects& to, CallEffects more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

CallSession::CallSession(LineTraits traits, CallSessionOptions options)
    : traits_(traits), options_(std::move(options)) {
  view_.keypadTones = options_.keypadTones;
  view_.callStarted = options_.callStarted;
}

std::optional<MonoTime> CallSession::NextWake() const { return ended_ ? std::nullopt : wakeAt_; }

CallEffects CallSession::Finish(CallEnd end) {
  phase_ = Phase::Over;
  ended_ = true;
  wakeAt_.reset();
  return {EndEffect(end)};
}

CallEffects CallSession::ShowTop() {
  phase_ = Phase::Progress;
  progressShown_ = true;
  wakeAt_.reset();
  if (view_.keypadTones) view_.status = CallStatus::CallTimer;
  else if (traits_.knowsAnswer)
    view_.status = view_.progressWord.empty() ? CallStatus::Dialing : CallStatus::LineState;
  else view_.status = CallStatus::LiftPhone;
  CallEffects effects{Redraw(true)};
  // What the line told during the dial wait counts now.
  std::vector<LineEvent> held = std::exchange(held_, {});
  for (const LineEvent& event : held) {
    if (ended_) break;
    Append(effects, OnLineEvent(event, heldAt_));
  }
  return effects;
}

CallEffects CallSession::Begin(std::string number) {
  phase_ = Phase::Preparing;
  keyAwaited_ = false;
  ended_ = false;
  wakeAt_.reset();
  number_ = std::move(number);
  progressShown_ = false;
  return {Command(LineCommandKind::Prepare)};
}

CallEffects CallSession::Refuse(const LineEvent& event, std::string_view unexplained) {
  view_.refusal = event.explanation.empty()
                      ? "The line answered " + event.words + std::string(unexplained)
                      : event.explanation;
  return Finish(CallEnd::Refused);
}

CallEffects CallSession::OnDialEvent(const LineEvent& event, MonoTime now) {
  switch (event.kind) {
    case LineEventKind::Prepared:
      if (phase_ != Phase::Preparing) return {};
      phase_ = Phase::AwaitingDial;
      return {Effect(CallEffect::Kind::Dialing), Command(LineCommandKind::Dial, number_)};
    case LineEventKind::Dialled:
      if (phase_ != Phase::AwaitingDial) return {};
      return Start(event.dialTime, now);
    case LineEventKind::WaitsForKey: keyAwaited_ = true; return {};
    case LineEventKind::Cancelled:
      switch (event.cancelledTo) {
        case CancelledTo::Restart: return Finish(CallEnd::Restart);
        case CancelledTo::List: return Finish(CallEnd::LeftToList);
        case CancelledTo::EndAttempt: return EndAttempt(now);
        case CancelledTo::Talk: return Finish(CallEnd::TakeCall);
      }
      return {};
    case LineEventKind::Refused:
      return Refuse(event, phase_ == Phase::Preparing
                               ? " when it was made ready: nothing was dialled."
                               : " to the call: the number was not dialled.");
    case LineEventKind::NotResponding: return Finish(CallEnd::NotResponding);
    case LineEventKind::Lost: view_.lostBecause = event.words; return Finish(CallEnd::Lost);
    default:
      // What the far end does before the dial's answer counts on the
      // progress screen; anything before the dial is old.
      if (phase_ == Phase::AwaitingDial) {
        held_.push_back(event);
        heldAt_ = now;
      }
      return {};
  }
}

CallEffects CallSession::OnDialKey(CallKey key) {
  // Esc asks the line to cut its step short: the line says where that
  // leads (Cancelled), or uses the key up and goes on with its step (a
  // modem's hang-up, a bar's key). Enter may end one of its waits early;
  // any key is the one a bar waits for.
  const bool awaited = std::exchange(keyAwaited_, false);
  if (key == CallKey::Esc) return {Command(LineCommandKind::Cancel)};
  if (key == CallKey::Enter || awaited) return {Command(LineCommandKind::Proceed)};
  return {};
}

CallEffects CallSession::Start(seconds dialTime, MonoTime now) {
  // The shortest wait a line asks for (a split dial's first part brought
  // its result) is none.
  if (dialTime <= seconds{1}) return ShowTop();
  phase_ = Phase::DialWait;
  wakeAt_ = now + dialTime;
  return {};
}

void CallSession::Resume() {
  phase_ = Phase::Progress;
  progressShown_ = true;
  ended_ = false;
  wakeAt_.reset();
  held_.clear();
}

void CallSession::CountAsStarted(MonoTime now) {
  if (view_.callStarted) return;
  view_.callStarted = true;
  view_.startedAt = now;
}

CallEffects CallSession::StartTimed(MonoTime now) {
  CallEffects effects;
  if (!view_.callStarted) {
    view_.callStarted = true;
    view_.startedAt = now;
    effects.push_back(Effect(CallEffect::Kind::CallStarted));
  }
  phase_ = Phase::Timed;
  ended_ = false;  // taken: the session goes on with the timed call
  wakeAt_.reset();
  view_.status = CallStatus::Timed;
  return effects;
}

CallEffects CallSession::EndAttempt(MonoTime) {
  if (view_.callStarted) {
    CallEffects effects{Command(LineCommandKind::EndCall)};
    Append(effects, Finish(CallEnd::EndCall));
    return effects;
  }
  view_.status = CallStatus::Returning;
  CallEffects effects{Redraw(), Command(LineCommandKind::HangUp)};
  Append(effects, Finish(CallEnd::Restart));
  return effects;
}

CallEffects CallSession::StartPause(MonoTime now, CallStatus status, bool afterCommand) {
  phase_ = Phase::Pause;
  view_.status = status;
  view_.progressWord.clear();
  shownWord_.clear();
  pauseAfterCommand_ = afterCommand;
  wakeAt_ = now + std::max(seconds{1}, options_.redialPause);
  return {Redraw()};
}

CallEffects CallSession::CommandDone(MonoTime now) {
  if (!pauseAfterCommand_) return {};
  pauseAfterCommand_ = false;
  if (phase_ == Phase::Pause) wakeAt_ = now + std::max(seconds{1}, options_.redialPause);
  if (phase_ == Phase::AfterTones) wakeAt_ = now + kTonesWait;
  return {};
}

CallEffects CallSession::TakeCall(MonoTime) { return Finish(CallEnd::TakeCall); }

CallEffects CallSession::OnKey(CallKey key, char digit, MonoTime now) {
  switch (phase_) {
    case Phase::Preparing:
    case Phase::AwaitingDial: return OnDialKey(key);
    case Phase::DialWait:
      // Enter only ends the wait early; Esc leaves at once, without a hang-up
      // command: closing the line drops it.
      if (key == CallKey::Esc) return Finish(CallEnd::Restart);
      if (key == CallKey::Enter) return ShowTop();
      return {};
    case Phase::Progress:
      if (view_.keypadTones && key == CallKey::Digit) {
        // The call counts as started from the moment the box opens, also
        // when nothing is sent in the end.
        CallEffects effects;
        if (!view_.callStarted) {
          view_.callStarted = true;
          view_.startedAt = now;
          effects.push_back(Effect(CallEffect::Kind::CallStarted));
        }
        effects.push_back(KeypadBox(digit));
        return effects;
      }
      if (key == CallKey::Enter) return TakeCall(now);
      if (key == CallKey::Esc) return EndAttempt(now);
      if (view_.keypadTones && !view_.callStarted && key == CallKey::Redial) {
        CallEffects effects = StartPause(now, CallStatus::Pausing, true);
        effects.push_back(Command(LineCommandKind::HangUp));  // also with hang-up suppression on
        return effects;
      }
      return {};
    case Phase::Pause:
    case Phase::AfterTones:
      if (key == CallKey::Esc) return EndAttempt(now);
      if (key == CallKey::Enter) return OnTick(*wakeAt_);  // Enter only ends the wait early
      return {};
    case Phase::Timed:
      if (key == CallKey::Notes) return {Effect(CallEffect::Kind::OpenNotes)};
      if (key == CallKey::Esc || key == CallKey::Quit) {
        CallEffects effects{Command(LineCommandKind::EndCall)};
        Append(effects, Finish(CallEnd::EndCall));
        return effects;
      }
      // Digits go out as tones at once: the call is taken as soon as it is
      // answered, before a voice menu asks for anything.
      if (view_.keypadTones && key == CallKey::Digit)
        return {Command(LineCommandKind::SendTones, std::string(1, digit))};
      return {};
    case Phase::Over: return {};
  }
  return {};
}

CallEffects CallSession::KeypadDone(const std::string& digits, bool escaped, MonoTime now) {
  if (phase_ != Phase::Progress) return {};
  if (digits.empty()) return ShowTop();
  if (escaped) {
    CallEffects effects{Command(LineCommandKind::HangUp)};  // also with hang-up suppression on
    Append(effects, Finish(CallEnd::Restart));
    return effects;
  }
  phase_ = Phase::AfterTones;
  wakeAt_ = now + kTonesWait;
  pauseAfterCommand_ = true;
  return {Command(LineCommandKind::SendTones, digits)};
}

CallEffects CallSession::OnTick(MonoTime now) {
  if (!wakeAt_ || now < *wakeAt_) return {};
  switch (phase_) {
    case Phase::DialWait:
    case Phase::AfterTones: return ShowTop();
    case Phase::Pause: return Finish(CallEnd::NextAttempt);
    case Phase::Preparing:
    case Phase::AwaitingDial:
    case Phase::Progress:
    case Phase::Timed:
    case Phase::Over: break;
  }
  wakeAt_.reset();
  return {};
}

CallEffects CallSession::OnProgressEvent(const LineEvent& event, MonoTime now) {
  switch (event.kind) {
    case LineEventKind::Progress:
      if (event.words == shownWord_) return {};
      shownWord_ = event.words;
      view_.progressWord = event.words;
      view_.status = CallStatus::ProgressWord;
      return {Redraw()};
    case LineEventKind::Dialling:
    case LineEventKind::Ringing: {
      const std::string_view words = StateWords(event.kind);
      if (words == shownWord_) return {};
      shownWord_ = words;
      view_.progressWord = words;
      view_.status = CallStatus::LineState;
      return {Redraw()};
    }
    case LineEventKind::Answered:
    case LineEventKind::Held: {
      if (!traits_.knowsAnswer) return {};
      CallEffects effects;
      // The call counts from now (so a line gone while the tones go out
      // leaves it timed, tones included), the tones after the number go
      // out, and the call is taken as Enter takes it.
      if (!view_.callStarted) {
        view_.callStarted = true;
        view_.startedAt = now;
        effects.push_back(Effect(CallEffect::Kind::CallStarted));
      }
      if (!tonesSent_ && !options_.tonesAfterAnswer.empty())
        effects.push_back(Command(LineCommandKind::SendTones, options_.tonesAfterAnswer));
      tonesSent_ = true;
      Append(effects, TakeCall(now));
      return effects;
    }
    case LineEventKind::Busy:
    case LineEventKind::NoAnswer:
    case LineEventKind::NoDialTone: {
      view_.result = RedialResultOf(event.kind);
      CallEffects effects = StartPause(now, CallStatus::Result, true);
      effects.push_back(Effect(CallEffect::Kind::Abandoned));
      return effects;
    }
    case LineEventKind::DataConnection: return Finish(CallEnd::LeftToList);
    case LineEventKind::Refused:
      if (view_.callStarted && !traits_.knowsAnswer) {
        // A line that cannot tell the call's state: what it refused was the
        // tones, and the call goes on.
        view_.progressWord = "ERROR";
        view_.status = CallStatus::ProgressWord;
        return {Redraw()};
      }
      return Refuse(event, " to the call: the number was not dialled again.");
    case LineEventKind::NotResponding: return Finish(CallEnd::NotResponding);
    case LineEventKind::Lost: view_.lostBecause = event.words; return Finish(CallEnd::Lost);
    default: return {};
  }
}

CallEffects CallSession::OnTimedEvent(const LineEvent& event) {
  switch (event.kind) {
    case LineEventKind::RemoteHungUp:
    case LineEventKind::NoAnswer: return Finish(CallEnd::EndCall);
    default: return {};  // a line gone meanwhile leaves the timer running from the same start
  }
}

CallEffects CallSession::OnLineEvent(const LineEvent& event, MonoTime now) {
  switch (phase_) {
    case Phase::Preparing:
    case Phase::AwaitingDial: return OnDialEvent(event, now);
    case Phase::DialWait:
      held_.push_back(event);
      heldAt_ = now;
      return {};
    case Phase::Progress: return OnProgressEvent(event, now);
    case Phase::Pause:
    case Phase::AfterTones:
      // The line is not read during these waits: what it says counts on
      // the progress screen again, or is old by the next dial.
      if (event.kind == LineEventKind::Lost) {
        view_.lostBecause = event.words;
        return Finish(CallEnd::Lost);
      }
      if (phase_ == Phase::AfterTones) {
        held_.push_back(event);
        heldAt_ = now;
      }
      return {};
    case Phase::Timed: return OnTimedEvent(event);
    case Phase::Over: return {};
  }
  return {};
}

}  // namespace vox
