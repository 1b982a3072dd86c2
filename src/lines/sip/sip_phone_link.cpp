#include "lines/sip/sip_phone_link.h"

#include <utility>
#include <variant>

namespace vox {

namespace {

constexpr int64_t kRingRepeatMs = 4000;  // as a phone repeats RING; the offer waits 8 s for one
constexpr size_t kCommandLimit = 512;

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The caller as the phone names it after +CLIP: no quotes, which would end
// the field early.
std::string ClipText(std::string text) {
  std::erase(text, '"');
  return text;
}

}  // namespace

SipPhoneLink::SipPhoneLink(std::unique_ptr<SipControl> control, Clock& clock)
    : control_(std::move(control)), clock_(clock) {}

void SipPhoneLink::Say(std::string_view word) {
  answers_ += "\r\n";
  answers_ += word;
  answers_ += "\r\n";
}

void SipPhoneLink::CheckLine() {
  if (!lostBecause_.empty()) throw LineUnavailable(lostBecause_, FailureKind::Lost);
}

void SipPhoneLink::Lose(const RuntimeFailure& failure) {
  lostBecause_ = "The connection to the SIP phone at " + control_->Address().Text() +
                 " was lost (" + failure.what() + "). Start baresip -d again.";
}

void SipPhoneLink::Send(SipCommandKind kind, const std::string& params, Awaited awaited) {
  CheckLine();
  try {
    control_->Send(kind, params);
  } catch (const RuntimeFailure& failure) {
    Lose(failure);
    CheckLine();
  }
  awaited_.push_back(awaited);
}

void SipPhoneLink::WriteBytes(std::string_view bytes) {
  for (char c : bytes) {
    if (c == '\r' || c == '\n') {
      if (!partialCommand_.empty()) TakeCommand(partialCommand_);
      partialCommand_.clear();
    } else if (partialCommand_.size() < kCommandLimit) {
      partialCommand_ += c;
    }
  }
}

void SipPhoneLink::TakeCommand(std::string_view line) {
  if (StartsWith(line, "ATD") && line.size() > 3) {
    std::string number(line.substr(3));
    if (!number.empty() && number.back() == ';') number.pop_back();
    call_ = std::make_unique<Call>(Call{true, CallStatus::Dialling, number, "", 0});
    Send(SipCommandKind::Dial, number, Awaited::Dial);
  } else if (line == "AT+CLCC") {
    answers_ += CallListing();
    Say("OK");
  } else if (StartsWith(line, "AT+VTS=") && line.size() == 8) {
    if (!call_ || call_->status != CallStatus::Active) return Say("ERROR");
    Send(SipCommandKind::Tone, std::string(line.substr(7)), Awaited::OkOrError);
  } else if (line == "ATA") {
    if (!call_ || call_->status != CallStatus::Incoming) return Say("ERROR");
    call_->status = CallStatus::Active;
    Send(SipCommandKind::Accept, "", Awaited::OkOrError);
  } else if (line == "AT+CHUP" || StartsWith(line, "ATH")) {
    call_.reset();
    Send(SipCommandKind::HangUp, "", Awaited::AlwaysOk);
  } else {
    Say("OK");  // "AT", the error and caller settings, an initialisation string
  }
}

// +CLCC: id,direction,state,mode,multiparty,"number",type; states 2 dialling,
// 3 ringing, 0 active, 4 incoming.
std::string SipPhoneLink::CallListing() const {
  if (!call_) return "";
  int state = 2;
  switch (call_->status) {
    case CallStatus::Dialling: state = 2; break;
    case CallStatus::Ringing: state = 3; break;
    case CallStatus::Active: state = 0; break;
    case CallStatus::Incoming: state = 4; break;
  }
  return "\r\n+CLCC: 1," + std::string(call_->outgoing ? "0" : "1") + "," + std::to_string(state) +
         ",0,0,\"" + ClipText(call_->peer) + "\",129\r\n";
}

void SipPhoneLink::TakeEvent(const SipEvent& event) {
  if (event.kind == SipEventKind::Incoming) {
    if (call_) return;  // one call at a time: the phone keeps the other to itself
    call_ = std::make_unique<Call>(
        Call{false, CallStatus::Incoming, event.peer, event.id, clock_.NowMs()});
    Say("RING");
    Say("+CLIP: \"" + ClipText(event.peer) + "\",145");
    return;
  }
  if (!call_) return;
  // The phone tells of a call it dials only after its answer to the dial:
  // what comes before is of an earlier call (the close of one just hung up).
  if (call_->outgoing && !call_->dialAnswered) return;
  if (!call_->id.empty() && !event.id.empty() && event.id != call_->id) return;
  if (call_->id.empty()) call_->id = event.id;
  switch (event.kind) {
    case SipEventKind::Ringing:
      if (call_->status == CallStatus::Dialling) call_->status = CallStatus::Ringing;
      break;
    case SipEventKind::Established: call_->status = CallStatus::Active; break;
    case SipEventKind::Closed: {
      const bool answered = call_->status == CallStatus::Active || !call_->outgoing;
      call_.reset();
      if (answered) Say("NO CARRIER");
      else Say(BusyReason(event.reason) ? "BUSY" : "NO ANSWER");
      break;
    }
    case SipEventKind::Incoming: break;
  }
}

void SipPhoneLink::TakeResponse(const SipResponse& response) {
  if (awaited_.empty()) return;
  const Awaited awaited = awaited_.front();
  awaited_.pop_front();
  if (awaited == Awaited::Dial && call_ && call_->outgoing) call_->dialAnswered = true;
  if (response.ok || awaited == Awaited::AlwaysOk) return Say("OK");
  if (call_ && call_->status == CallStatus::Dialling) call_.reset();
  Say("ERROR");
}

void SipPhoneLink::RingAgainWhenDue() {
  if (!call_ || call_->status != CallStatus::Incoming) return;
  const int64_t now = clock_.NowMs();
  if (now - call_->lastRingMs < kRingRepeatMs) return;
  call_->lastRingMs = now;
  Say("RING");
}

void SipPhoneLink::Pump() {
  if (!lostBecause_.empty()) return;
  try {
    for (const CtrlMessage& message : control_->Read()) {
      if (const auto* event = std::get_if<SipEvent>(&message)) TakeEvent(*event);
      else if (const auto* response = std::get_if<SipResponse>(&message)) TakeResponse(*response);
    }
  } catch (const RuntimeFailure& failure) {
    Lose(failure);
  }
  RingAgainWhenDue();
}

int SipPhoneLink::WaitingBytes() {
  Pump();
  if (answers_.empty()) CheckLine();
  return static_cast<int>(answers_.size());
}

std::string SipPhoneLink::ReadBytes() {
  Pump();
  return std::exchange(answers_, std::string());
}

}  // namespace vox
