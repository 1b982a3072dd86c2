#pragma once
// The SIP phone as a line of the call engine (calls/line.h): commands go
// out as the phone's control commands, its call events come back as line
// events. Dialled numbers and sip: addresses go through the phone's current
// account; what follows the first "~" or "|" is sent as DTMF once the far
// end has answered ("~" waits the tilde delay, "|" a key). One call at a
// time: a second call coming in stays the phone's own. A lost control
// connection is told as Lost, its words saying what to start.

#include <deque>
#include <memory>
#include <string>

#include "calls/line.h"
#include "lines/sip/sip_control.h"

namespace vox {

class SipLine : public Line {
 public:
  SipLine(std::unique_ptr<SipControl> control, int tildeSeconds);

  LineTraits Traits() const override;
  std::vector<int> WaitFds() const override;
  std::optional<MonoTime> NextWake() const override;
  std::vector<LineEvent> Pump(MonoTime now) override;
  void Send(const LineCommand& command, MonoTime now) override;

 private:
  enum class CallState { None, Dialling, Ringing, Answered, Incoming, Answering };

  void TakeEvent(const SipEvent& event);
  void TakeResponse(const SipResponse& response);
  void SendTonesDue(MonoTime now);
  void Command(SipCommandKind kind, const std::string& params = "");
  void Tell(LineEventKind kind, std::string words = "");
  void Lose(const RuntimeFailure& failure);
  // Whether an event is about the call under way (the first event names it).
  bool OfOurCall(const SipEvent& event);

  std::unique_ptr<SipControl> control_;
  std::chrono::seconds tildeDelay_;
  std::vector<LineEvent> events_;
  CallState state_ = CallState::None;
  bool dialAwaited_ = false;  // the answer to the dial command decides Dialled or Refused
  std::optional<MonoTime> dialAnswerDue_;  // no answer by then: dialling all the same
  bool acceptAwaited_ = false;  // the answer to accepting a call coming in decides Answered
  std::string callId_;          // the phone's name for the call under way, once an event said it
  std::string tonesAfterAnswer_;
  std::string tones_;                  // waiting to go out, one digit a pump
  std::optional<MonoTime> tonesFrom_;  // a "~" pause: nothing goes before then
  bool waitingForKey_ = false;
  bool lost_ = false;
};

// The dialled part of a line's dial text and its tones: the part before
// the first "~" or "|" (blanks and dashes dropped unless it is a sip:
// address), and the rest with that character.
struct SipDialParts {
  std::string target;
  std::string tones;
};
SipDialParts SplitSipDial(const std::string& text);

}  // namespace vox
