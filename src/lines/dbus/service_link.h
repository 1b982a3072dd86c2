#pragma once
// A telephony service as the call road's open link: what the road does with
// a link (open it for a call, watch its descriptor, look whether data
// waits, close it) it does with the service's bus connection. It takes no
// AT commands; its call events wait here for the bus line to take.

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "lines/dbus/voice_service.h"
#include "lines/serial/modem_link.h"

namespace vox {

// What the bus line knows of the call under way. The link keeps it, so that
// every line made over the link (the progress screen makes one per pass)
// goes on with the same call.
struct BusCallState {
  bool dialling = false;      // a dial was sent and its call has not shown yet
  std::string call = "";      // the call under way (dialled here, or answered)
  std::string incoming = "";  // a call coming in, not answered
  bool answered = false;      // the far end took the call
  bool ended = false;         // its end was told
  bool prepared = false;      // Prepare was asked: Prepared is due
  VoiceCallState told = VoiceCallState::Disconnected;
};

class ServiceLink : public ModemLink {
 public:
  explicit ServiceLink(std::unique_ptr<VoiceService> service) : service_(std::move(service)) {}

  VoiceService& service() { return *service_; }
  BusCallState& callState() { return callState_; }
  // The events read so far, and those waiting on the bus.
  std::deque<VoiceCallEvent> TakeEvents();

  int WaitFd() const override { return service_->Fd(); }
  // A service that went away shows as a link of kind Lost, as an unplugged
  // phone does.
  void CheckLine() override;

 protected:
  // A service takes commands, not characters: writing is a fault.
  void WriteBytes(std::string_view bytes) override;
  // Reads the bus (so that a wait that watches it sleeps again) and says
  // there are no characters: the events stay for the line.
  int WaitingBytes() override;
  std::string ReadBytes() override { return ""; }

 private:
  void Read();

  std::unique_ptr<VoiceService> service_;
  std::deque<VoiceCallEvent> events_;
  bool gone_ = false;
  BusCallState callState_;
};

}  // namespace vox
