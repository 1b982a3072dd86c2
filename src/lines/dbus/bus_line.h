#pragma once
// A phone reached through a telephony service (oFono, PipeWire's telephony,
// ModemManager) as a line of the call engine: the service's call events
// become the line's (dialling, ringing, answered, busy or no answer, the
// other side hanging up, a call coming in, the phone gone), the session's
// commands become the service's (dial, tones, hang up, answer). It keeps the
// call and knows when the far end answers, as a phone on its AT port does.

#include <string>

#include "calls/line.h"
#include "lines/dbus/service_link.h"

namespace vox {

class BusLine : public Line {
 public:
  explicit BusLine(ServiceLink& link) : link_(link) {}

  LineTraits Traits() const override;
  std::vector<int> WaitFds() const override;
  // The bus's own time-outs end with a reply that wakes the descriptor.
  std::optional<MonoTime> NextWake() const override { return std::nullopt; }
  std::vector<LineEvent> Pump(MonoTime now) override;
  // Dial: text as the phone dials it (digits, "+", "*", "#"); SendTones:
  // the digits of text; HangUp, EndCall, Reject end the call there is;
  // Answer takes the call coming in. A command the service refuses comes
  // back as a Refused event.
  void Send(const LineCommand& command, MonoTime now) override;

 private:
  void Take(const VoiceCallEvent& event, std::vector<LineEvent>& events);
  void TakeOwn(const VoiceCallEvent& event, std::vector<LineEvent>& events);
  void TakeIncoming(const VoiceCallEvent& event, std::vector<LineEvent>& events);
  void Ended(CallEndReason reason, std::vector<LineEvent>& events);

  ServiceLink& link_;
  BusCallState& state_ = link_.callState();
};

}  // namespace vox
