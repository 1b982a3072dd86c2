#pragma once
// A telephony service that holds the phone and its calls (oFono, PipeWire's
// telephony, ModemManager), as the call engine's lines use it: typed call
// events in, dial / answer / hang up / tones out. Each call is named by its
// object path.

#include <string>
#include <vector>

namespace vox {

enum class VoiceCallState { Dialing, Alerting, Active, Held, Incoming, Waiting, Disconnected };

// Why a call ended, as far as the service tells.
enum class CallEndReason { Unknown, Local, Remote, Busy, Network };

struct VoiceCallEvent {
  enum class Kind {
    Added,        // a call appeared (dialled here, or coming in)
    Changed,      // its state or its caller's number or name changed
    Removed,      // it is gone
    ServiceGone,  // the phone or the service went away: every call with it
    Refused,      // the service refused a command: words say what it answered
  };
  Kind kind = Kind::Changed;
  std::string call = "";
  VoiceCallState state = VoiceCallState::Dialing;
  CallEndReason reason = CallEndReason::Unknown;
  std::string number = "";  // the other side's number ("" when withheld)
  std::string name = "";    // the name the network or the phone gives ("" when none)
  // Refused: the service's error ("org.ofono.Error.InvalidFormat: Invalid format").
  std::string words = "";
};

class VoiceService {
 public:
  virtual ~VoiceService() = default;

  // Each sends its command and returns at once: the call's events tell
  // what came of it, a Refused event when the service said no. Throws
  // RuntimeFailure of kind Lost when the bus connection broke.
  // The new call comes as an Added event.
  virtual void Dial(const std::string& number) = 0;
  virtual void Answer(const std::string& call) = 0;
  virtual void HangUp(const std::string& call) = 0;
  // Touch tones on the call: digits, "*", "#".
  virtual void SendTones(const std::string& call, const std::string& tones) = 0;

  // Reads what the service sent; the events since the last look, in order.
  virtual std::vector<VoiceCallEvent> TakeEvents() = 0;
  // The descriptor for the program's waiter, and when to look again anyway
  // (-1: only when it is readable).
  virtual int Fd() const = 0;
  virtual int WakeInMs() const = 0;
  // The phone as the user knows it: "oFono modem /hfp/org/bluez/hci0/dev_...".
  virtual std::string Name() const = 0;
};

}  // namespace vox
