#include "lines/phone/phone_line.h"

#include <algorithm>

#include "core/failure.h"
#include "lines/hayes/hayes_scripts.h"
#include "lines/phone/phone_number_parts.h"
#include "lines/phone/unasked_state.h"
#include "settings/default_settings.h"

namespace vox {

namespace {

constexpr int64_t kGiveUpToneMs = 3000;
constexpr int64_t kDialAnswerMs = 8000;  // a phone answers a dial at once; as AwaitOK's 1 + 7 s
constexpr int64_t kCommandAnswerMs = 2000;
constexpr int64_t kListingAnswerMs = 3000;
constexpr int kStatusRoom = 36;  // row 25 up to the status-row date
const std::string kPreparing = "Preparing the modem...";
constexpr std::chrono::milliseconds kGiveUpListing{3000};

LineEvent EventOf(LineEventKind kind) {
  LineEvent event;
  event.kind = kind;
  return event;
}

LineEventKind KindOf(CallResult result) {
  switch (result) {
    case CallResult::Busy: return LineEventKind::Busy;
    case CallResult::NoDialTone: return LineEventKind::NoDialTone;
    default: return LineEventKind::NoAnswer;
  }
}

int64_t Ms(MonoTime time) { return MonoMs(time); }

}  // namespace

LineTraits PhoneLine::Traits() const {
  return {.knowsAnswer = true, .keepsCall = true, .reportsIncoming = true};
}

// A word the phone sends meanwhile (BUSY, NO CARRIER) is read with it, on
// the next tick; a tone's answer is awaited at once, so that the next tone
// follows it.
bool PhoneLine::OnlyListingAwaited() const {
  return !over_ && !reportsUnasked_ && watch_.asking && !watch_.awaitingCommand &&
         watch_.toneQueue.empty();
}

std::vector<int> PhoneLine::WaitFds() const {
  const int fd = link_.WaitFd();
  if (fd < 0) return {};
  if (running_ != Running::None) {
    if (!runner_.WatchesPort()) return {};  // its waits leave what comes unread
    return {fd};
  }
  if (OnlyListingAwaited()) return {};
  return {fd};
}

std::optional<MonoTime> PhoneLine::NextWake() const {
  using std::chrono::milliseconds;
  if (toldAt_) return toldAt_;
  if (running_ != Running::None) return runner_.NextWake();
  if (idle_ && watchesIncoming_) return rings_.GivenUpAt();
  if (over_ || idle_) return std::nullopt;
  if (watch_.awaitingCommand) return MonoTime(milliseconds(watch_.commandSentMs + kGiveUpToneMs));
  // A phone that tells its call's state of itself is not asked: its port wakes the line.
  if (watch_.listingUnsupported || reportsUnasked_) return std::nullopt;
  return nextAsk_;
}

std::vector<LineEvent> PhoneLine::Look() {
  std::vector<LineEvent> events;
  if (watch_.status != toldStatus_) {
    toldStatus_ = watch_.status;
    switch (watch_.status) {
      case PhoneCallStatus::Dialling: events.push_back(EventOf(LineEventKind::Dialling)); break;
      case PhoneCallStatus::Ringing: events.push_back(EventOf(LineEventKind::Ringing)); break;
      case PhoneCallStatus::Active: events.push_back(EventOf(LineEventKind::Answered)); break;
      // Gone from the list: before it was answered nobody took it, after
      // it the other side hung up.
      case PhoneCallStatus::Gone:
        events.push_back(EventOf(timed_ ? LineEventKind::RemoteHungUp : LineEventKind::NoAnswer));
        break;
      case PhoneCallStatus::Unknown: break;
    }
  }
  if (watch_.result != CallResult::None && !toldResult_) {
    toldResult_ = true;
    LineEvent event = EventOf(KindOf(watch_.result));
    if (timed_ && event.kind == LineEventKind::NoAnswer) event.kind = LineEventKind::RemoteHungUp;
    // (A phone's refusal is the answer to its dial command, which the
    // dialing step awaits: a later ERROR ends nothing.)
    events.push_back(std::move(event));
  }
  return events;
}

bool PhoneLine::Ends(const LineEvent& event) const {
  if (timed_) return event.kind == LineEventKind::RemoteHungUp;
  return event.kind != LineEventKind::Dialling && event.kind != LineEventKind::Ringing;
}

// "AT+CLCC" on the tick, once the answer to the one before has come (or
// not come for 3 seconds) and no tone's answer is awaited.
void PhoneLine::AskWhenDue(MonoTime now) {
  // A tick missed for a tone's answer is made up as soon as it has come.
  if (reportsUnasked_ || watch_.listingUnsupported || watch_.awaitingCommand || now < nextAsk_)
    return;
  nextAsk_ = clock_.NextTick();
  if (watch_.asking && now - MonoTime(std::chrono::milliseconds(watch_.askedMs)) < kGiveUpListing)
    return;
  watch_.asking = true;
  watch_.askedMs = Ms(now);
  watch_.listedThisTime = false;
  watch_.listedState = -1;
  link_.WriteModemLine("AT+CLCC");
}

// The next digit typed during the call, once the phone has answered the
// one before (or given no answer for 3 seconds) and no listing is awaited.
void PhoneLine::SendQueuedTone(MonoTime now) {
  if (watch_.awaitingCommand && Ms(now) - watch_.commandSentMs >= kGiveUpToneMs)
    watch_.awaitingCommand = false;
  if (watch_.toneQueue.empty() || watch_.awaitingCommand || watch_.asking) return;
  watch_.awaitingCommand = true;
  watch_.commandSentMs = Ms(now);
  link_.WriteModemLine("AT+VTS=" + watch_.toneQueue.substr(0, 1));
  watch_.toneQueue.erase(0, 1);
}

std::vector<LineEvent> PhoneLine::Pump(MonoTime now) {
  if (toldAt_ || running_ != Running::None) return PumpCommand(now);
  if (idle_) return watchesIncoming_ ? PumpIncoming(now) : std::vector<LineEvent>{};
  link_.CheckLine();
  while (link_.ModemWaiting() != 0) {
    const std::string chunk = link_.ReadModem();
    if (chunk.empty()) break;  // a count without data must not hold the loop
    FeedPhoneWatch(watch_, chunk);
    if (const std::optional<PhoneCallStatus> status = unasked_.Feed(chunk)) {
      reportsUnasked_ = true;
      watch_.status = *status;
    }
  }
  std::vector<LineEvent> events = Look();
  // A call that has ended, or been answered, is not asked about again
  // (until it is handed over to be timed).
  if (std::any_of(events.begin(), events.end(), [this](const LineEvent& e) { return Ends(e); }))
    over_ = true;
  if (over_) return events;
  if (timed_) SendQueuedTone(now);
  AskWhenDue(now);
  return events;
}

std::vector<LineEvent> PhoneLine::PumpIncoming(MonoTime now) {
  link_.CheckLine();
  std::vector<LineEvent> events;
  while (link_.ModemWaiting() != 0) {
    const std::string chunk = link_.ReadModem();
    if (chunk.empty()) break;
    const std::vector<LineEvent> read = rings_.Read(chunk, now);
    events.insert(events.end(), read.begin(), read.end());
  }
  // A ring read now counts before the gap is measured.
  const std::vector<LineEvent> gone = rings_.Check(now);
  events.insert(events.end(), gone.begin(), gone.end());
  return events;
}

// A new call from the dial on: nothing told of it yet.
void PhoneLine::NewCall() {
  timed_ = false;
  over_ = false;
  idle_ = false;
  toldStatus_ = PhoneCallStatus::Unknown;
  toldResult_ = false;
  nextAsk_ = MonoTime{};
}

Script PhoneLine::Preparation() const {
  const OnEsc restart = OnEsc::Cancels(CancelledTo::Restart);
  Script script = {NoteStep(kPreparing, {.textCol = 2}), WriteStep("AT")};
  OnRefusal refused;
  refused.command = "AT";
  refused.setting = "modem port";
  AddAwaitAnswer(script, "AT", restart, refused);
  // Older phones may refuse these without harm.
  OnRefusal ignored;
  ignored.kind = OnRefusal::Kind::Ignore;
  for (const char* optional : {"AT+CMEE=2", "AT+CLIP=1"}) {
    script.push_back(WriteStep(optional));
    AddAwaitAnswer(script, optional, restart, ignored);
  }
  // The landline default (S7, M1, X4, L3...) is refused by every phone: only
  // a string the user chose for the phone is sent, and its refusal is a note.
  if (settings_->initString == DefaultSettings().initString) return script;
  OnRefusal noted;
  noted.kind = OnRefusal::Kind::Note;
  noted.command = settings_->initString;
  noted.escInNote = OnEsc::Cancels(CancelledTo::List);
  noted.after = kPreparing;
  noted.thenDone = true;
  AddInitString(script, *settings_, noted);
  return script;
}

// Leaving a call for a word of the phone's: it is asked once more, and a
// call of ours it still lists is ended.
void PhoneLine::AddEndListed(Script& script) {
  script.push_back(CheckStep([this]() -> std::optional<ScriptEnd> {
    watch_.listedThisTime = false;
    watch_.listedState = -1;
    return std::nullopt;
  }));
  if (!watch_.listingUnsupported) {
    script.push_back(PhoneCommandStep("AT+CLCC", kListingAnswerMs));
    script.push_back(CheckStep([this]() -> std::optional<ScriptEnd> {
      if (watch_.commandAnswer == CommandAnswer::Kind::Ok && !ListedOurCall(watch_))
        return ScriptEnd{};
      return std::nullopt;
    }));
  }
  AddHangUp(script);
}

// "AT+CHUP", or "ATH" where the phone refuses it.
void PhoneLine::AddHangUp(Script& script) {
  script.push_back(PhoneCommandStep("AT+CHUP", kCommandAnswerMs));
  script.push_back(CheckStep([this]() -> std::optional<ScriptEnd> {
    if (watch_.commandAnswer == CommandAnswer::Kind::Error) return std::nullopt;
    return ScriptEnd{};
  }));
  script.push_back(PhoneCommandStep("ATH", kCommandAnswerMs));
}

Script PhoneLine::DialScript(const std::string& number) {
  const PhoneNumberParts parts = SplitPhoneNumber(number);
  watch_ = PhoneWatch{};
  watch_.tones = parts.tones;
  NewCall();
  // The ";" makes it a voice call: without it a phone starts a data call.
  const std::string command = "ATD" + parts.dialled + ";";
  // A phone slow to answer may be dialling already: Esc must not wait for
  // it. BUSY, NO ANSWER, NO CARRIER or NO DIALTONE may be the dial's answer.
  ScriptStep dial =
      PhoneCommandStep(command, kDialAnswerMs, OnEsc::Cancels(CancelledTo::EndAttempt));
  dial.awaitingDial = true;
  Script script = {dial};
  script.push_back(CheckStep([this, command]() -> std::optional<ScriptEnd> {
    if (watch_.commandAnswer != CommandAnswer::Kind::Error) return ScriptEnd{};
    refusal_ = "The phone answered " + watch_.refusal + " to " + command +
               ": the number was not dialled. Check it and the dial prefix.";
    return std::nullopt;
  }));
  AddEndListed(script);  // a phone that dials all the same is not left so
  return script;
}

Script PhoneLine::Tones(const std::string& tones) const {
  Script script;
  for (char c : tones) {
    if (c == '~') {  // cut short, it only hurries the tones
      script.push_back(
          WaitStep(std::max(settings_->tildeSeconds, 1) * int64_t{1000}, {OnEsc::Kind::EndStep}));
    } else if (c == '|') {
      ScriptStep key;
      key.kind = ScriptStep::Kind::KeyWait;
      key.text = " Press a key when ready.";
      key.place = {.blankedCols = kStatusRoom};
      script.push_back(key);
      script.push_back(NoteStep("Sending tones...", {.blankedCols = kStatusRoom, .textCol = 2}));
    } else if (IsPhoneDigit(c)) {
      script.push_back(PhoneCommandStep(std::string("AT+VTS=") + c, kCommandAnswerMs));
    }
  }
  return script;
}

void PhoneLine::Start(Running what, Script script, MonoTime now) {
  running_ = what;
  refusal_.clear();
  runner_.Start(std::move(script), now);
}

void PhoneLine::Tell(LineEventKind kind, MonoTime now) {
  LineEvent event;
  event.kind = kind;
  told_.push_back(std::move(event));
  toldAt_ = now;
}

LineEvent PhoneLine::Outcome(const ScriptEnd& end) {
  const Running what = running_;
  running_ = Running::None;
  LineEvent event;
  switch (end.kind) {
    case ScriptEnd::Kind::Done:
      switch (what) {
        case Running::Prepare: event.kind = LineEventKind::Prepared; break;
        case Running::Dial:
          // A phone answers the dial at once and tells the call's state when
          // asked: there is no dial time to wait out.
          event.kind = refusal_.empty() ? LineEventKind::Dialled : LineEventKind::Refused;
          event.words = watch_.refusal;
          event.explanation = refusal_;
          break;
        case Running::Answer:
          event.kind = watch_.commandAnswer == CommandAnswer::Kind::Ok
                           ? LineEventKind::Acknowledged
                           : LineEventKind::IncomingGone;
          break;
        default: event.kind = LineEventKind::Acknowledged; break;
      }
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
  // A call ended, or one coming in (its timing starts with HandOver): none to ask about.
  if (what == Running::Ending || what == Running::Answer) idle_ = true;
  return event;
}

std::vector<LineEvent> PhoneLine::PumpCommand(MonoTime now) {
  std::vector<LineEvent> events;
  events.swap(told_);
  toldAt_.reset();
  if (running_ == Running::None) return events;
  std::optional<ScriptEnd> end;
  std::vector<LineEvent> steps;
  try {
    steps = runner_.Pump(now, end);
  } catch (const RuntimeFailure&) {
    // A phone gone has no call left to end: the way out goes on (also
    // after a refused dial).
    if (running_ != Running::Ending && (running_ != Running::Dial || refusal_.empty())) throw;
    runner_.Stop();
    end = ScriptEnd{};
  }
  events.insert(events.end(), steps.begin(), steps.end());
  if (end) events.push_back(Outcome(*end));
  return events;
}

void PhoneLine::Send(const LineCommand& command, MonoTime now) {
  switch (command.kind) {
    case LineCommandKind::HandOver:
      timed_ = true;
      over_ = false;
      idle_ = false;
      watch_.result = CallResult::None;
      toldResult_ = false;
      if (settings_) Tell(LineEventKind::Acknowledged, now);
      return;
    case LineCommandKind::SendTones:
      if (timed_ || !settings_) {
        watch_.toneQueue += command.text;
        if (settings_) Tell(LineEventKind::Acknowledged, now);
        return;
      }
      return Start(Running::Tones, Tones(command.text), now);
    default: break;
  }
  if (!settings_) throw RuntimeFailure("the phone takes this command through the dialing steps");
  switch (command.kind) {
    case LineCommandKind::Prepare: return Start(Running::Prepare, Preparation(), now);
    case LineCommandKind::Dial: return Start(Running::Dial, DialScript(command.text), now);
    case LineCommandKind::HangUp:
    case LineCommandKind::EndCall: {
      Script script;
      AddHangUp(script);
      return Start(Running::Ending, std::move(script), now);
    }
    case LineCommandKind::MakeSureEnded: {
      // NO CARRIER said so of a call gone from the list: nothing left to end.
      if (timed_ && watch_.status == PhoneCallStatus::Gone) {
        idle_ = true;
        return Tell(LineEventKind::Acknowledged, now);
      }
      Script script;
      AddEndListed(script);
      return Start(Running::Ending, std::move(script), now);
    }
    case LineCommandKind::Answer:
    case LineCommandKind::Reject: {
      watch_ = PhoneWatch{};
      rings_ = IncomingRings{};  // answered or refused: it rings no more
      Script script;
      if (command.kind == LineCommandKind::Answer)
        script.push_back(PhoneCommandStep("ATA", kCommandAnswerMs));
      else AddHangUp(script);
      return Start(command.kind == LineCommandKind::Answer ? Running::Answer : Running::Ending,
                   std::move(script), now);
    }
    case LineCommandKind::Cancel: return runner_.Cancel(now);
    case LineCommandKind::Proceed: return runner_.Proceed(now);
    case LineCommandKind::HandOver:
    case LineCommandKind::SendTones: return;
  }
}

}  // namespace vox
