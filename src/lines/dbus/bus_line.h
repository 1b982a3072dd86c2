#pragma once
// A phone reached through a telephony service (oFono, PipeWire's telephony,
// ModemManager) as a line of the call engine: the service's call events
// become the line's (dialling, ringing, answered, busy or no answer, the
// other side hanging up, a call coming in, the phone gone), the session's
// commands become the service's (dial, tones, hang up, answer). It keeps the
// call and knows when the far end answers, as a phone on its AT port does.
// The line owns the service's connection: closing the line closes it.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calls/line.h"
#include "lines/dbus/voice_service.h"

namespace vox {

class BusLine : public Line {
 public:
  // tildeSeconds: the pause a "~" makes in the tones after the number.
  BusLine(std::unique_ptr<VoiceService> service, int tildeSeconds);

  LineTraits Traits() const override;
  std::vector<int> WaitFds() const override;
  // At once while events wait to be told, else when a "~" pause of the
  // tones is over; the bus's own time-outs end with a reply that wakes the
  // descriptor.
  std::optional<MonoTime> NextWake() const override;
  std::vector<LineEvent> Pump(MonoTime now) override;
  // Prepare: Prepared at the next Pump (the service keeps the phone ready).
  // Dial: the composed number; the part before its first "~" or "|" is
  // dialled (digits, "+", "*", "#"; or a sip: address), the rest goes out as
  // tones once the far end answers ("~" waits the tilde delay, "|" a key:
  // WaitsForKey, then Proceed). SendTones: the digits of text; HangUp,
  // EndCall, Reject end the call there is; Answer takes the call coming in.
  // A command the service refuses comes back as a Refused event.
  void Send(const LineCommand& command, MonoTime now) override;

 private:
  // What the line knows of the call under way.
  struct CallState {
    bool dialling = false;      // a dial was sent and its call has not shown yet
    std::string call = "";      // the call under way (dialled here, or answered)
    std::string incoming = "";  // a call coming in, not answered
    bool answered = false;      // the far end took the call
    bool ended = false;         // its end was told
    VoiceCallState told = VoiceCallState::Disconnected;
  };

  void Take(const VoiceCallEvent& event);
  void TakeOwn(const VoiceCallEvent& event);
  void TakeIncoming(const VoiceCallEvent& event);
  void Ended(CallEndReason reason);
  void Tell(LineEventKind kind);
  void Lose(const std::string& words);
  void Dial(const std::string& text);
  void SendTonesDue(MonoTime now);
  void SendDigits(std::string& digits);
  // Runs a command of the service; a bus gone meanwhile is the line lost.
  template <typename Command>
  void Run(Command command);

  std::unique_ptr<VoiceService> service_;
  std::chrono::seconds tildeDelay_;
  CallState state_;
  std::vector<LineEvent> events_;
  std::string tonesAfterAnswer_;
  std::string tones_;                  // waiting to go out
  std::optional<MonoTime> tonesFrom_;  // a "~" pause: nothing goes before then
  bool waitingForKey_ = false;
  bool gone_ = false;
};

}  // namespace vox
