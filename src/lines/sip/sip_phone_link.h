#pragma once
// The SIP phone as the program's phone line: it takes the few commands a
// mobile phone takes in phone mode (dial, list the call, tones, answer,
// hang up) and turns them into the SIP phone's control commands; the SIP
// phone's call events come back as the words a phone says (RING and the
// caller, BUSY, NO CARRIER, the call's state when it is listed). So the
// call window, the progress row, the timer, the incoming call offer and
// the log work for a SIP call as for any phone.

#include <deque>
#include <memory>
#include <string>

#include "lines/serial/modem_link.h"
#include "lines/sip/sip_control.h"
#include "platform/process/clock.h"

namespace vox {

class SipPhoneLink : public ModemLink {
 public:
  // Throws SipUnavailable when the phone cannot be used.
  SipPhoneLink(std::unique_ptr<SipControl> control, Clock& clock);

  int WaitFd() const override { return control_->Fd(); }
  // Throws LineUnavailable of kind Lost once the control connection is
  // gone, its text saying so for the user.
  void CheckLine() override;

 protected:
  void WriteBytes(std::string_view bytes) override;
  int WaitingBytes() override;
  std::string ReadBytes() override;

 private:
  enum class CallStatus { Dialling, Ringing, Active, Incoming };
  struct Call {
    bool outgoing = true;
    CallStatus status = CallStatus::Dialling;
    std::string peer;  // the number dialled, or the caller's address
    std::string id;    // the SIP phone's name for the call, once an event named it
    int64_t lastRingMs = 0;
    bool dialAnswered = false;  // the phone has answered the dial: its events follow
  };
  // What a response to a command answers: OK or ERROR as it went (Dial: a
  // dial's), or OK whichever way it went (a hang-up with no call left).
  enum class Awaited { OkOrError, Dial, AlwaysOk };

  void TakeCommand(std::string_view line);
  void Pump();
  void Lose(const RuntimeFailure& failure);
  void TakeEvent(const SipEvent& event);
  void TakeResponse(const SipResponse& response);
  void Say(std::string_view word);
  void Send(SipCommandKind kind, const std::string& params, Awaited awaited);
  std::string CallListing() const;
  void RingAgainWhenDue();

  std::unique_ptr<SipControl> control_;
  Clock& clock_;
  std::string partialCommand_;
  std::string answers_;  // the words waiting to be read
  std::deque<Awaited> awaited_;
  std::unique_ptr<Call> call_;
  std::string lostBecause_;  // set once the control connection is gone
};

}  // namespace vox
