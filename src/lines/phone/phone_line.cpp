#include "lines/phone/phone_line.h"

#include <algorithm>

#include "core/failure.h"

namespace vox {

namespace {

constexpr int64_t kGiveUpToneMs = 3000;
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
  return !over_ && watch_.asking && !watch_.awaitingCommand && watch_.toneQueue.empty();
}

std::vector<int> PhoneLine::WaitFds() const {
  const int fd = link_.WaitFd();
  if (fd < 0 || OnlyListingAwaited()) return {};
  return {fd};
}

std::optional<MonoTime> PhoneLine::NextWake() const {
  using std::chrono::milliseconds;
  if (over_) return std::nullopt;
  if (watch_.awaitingCommand) return MonoTime(milliseconds(watch_.commandSentMs + kGiveUpToneMs));
  if (watch_.listingUnsupported) return std::nullopt;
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
  if (watch_.listingUnsupported || watch_.awaitingCommand || now < nextAsk_) return;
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
  link_.CheckLine();
  while (link_.ModemWaiting() != 0) {
    const std::string chunk = link_.ReadModem();
    if (chunk.empty()) break;  // a count without data must not hold the loop
    FeedPhoneWatch(watch_, chunk);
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

void PhoneLine::Send(const LineCommand& command, MonoTime) {
  switch (command.kind) {
    case LineCommandKind::HandOver:
      timed_ = true;
      over_ = false;
      watch_.result = CallResult::None;
      toldResult_ = false;
      return;
    case LineCommandKind::SendTones: watch_.toneQueue += command.text; return;
    default: throw RuntimeFailure("the phone takes this command through the dialing steps");
  }
}

}  // namespace vox
