#pragma once
// Calls through ModemManager (org.freedesktop.ModemManager1.Modem.Voice and
// .Call): a USB or built-in WWAN modem, or the modem of a Linux phone, whose
// port ModemManager owns.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "bus/connection.h"
#include "lines/dbus/ofono_service.h"
#include "lines/dbus/voice_service.h"

namespace vox {

class ModemManagerService : public VoiceService {
 public:
  // Finds modem N (as mmcli -L numbers it) or the first with the Voice
  // interface, enables it when it is disabled, and subscribes to its calls.
  // Throws RuntimeFailure saying what is missing.
  static std::unique_ptr<ModemManagerService> Open(std::unique_ptr<bus::Connection> connection,
                                                   std::optional<int> modemIndex,
                                                   const ServiceNote& note);

  // CreateCall with the number, then Start.
  void Dial(const std::string& number) override;
  void Answer(const std::string& call) override;
  void HangUp(const std::string& call) override;
  void SendTones(const std::string& call, const std::string& tones) override;
  std::vector<VoiceCallEvent> TakeEvents() override;
  int Fd() const override { return bus_->Fd(); }
  int WakeInMs() const override { return bus_->WakeInMs(); }
  std::string Name() const override;

 private:
  ModemManagerService(std::unique_ptr<bus::Connection> connection, std::string modem);
  void Subscribe();
  // Sends call; a refusal becomes a Refused event.
  void Command(const bus::MethodCall& call, int timeoutMs = 30000);
  void TakeSignal(const bus::Signal& signal, std::vector<VoiceCallEvent>& events);
  VoiceCallEvent ReadCall(const std::string& path);

  std::unique_ptr<bus::Connection> bus_;
  std::string modem_;
  std::map<std::string, VoiceCallEvent> calls_;
  bool gone_ = false;
  std::vector<VoiceCallEvent> replies_;  // what the replies to commands told
};

}  // namespace vox
