#pragma once
// Calls through oFono's D-Bus interface (org.ofono.Manager, VoiceCallManager,
// VoiceCall): a phone paired over Bluetooth (its hands-free profile), or a
// modem oFono drives. PipeWire's Bluetooth telephony offers the same
// interfaces under its own name on the session bus, so one client serves both.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "bus/connection.h"
#include "lines/dbus/voice_service.h"

namespace vox {

struct OfonoNames {
  std::string service;      // the bus name
  std::string managerPath;  // where org.ofono.Manager is
  std::string label;        // the service in messages: "oFono"
  std::string start;        // how the user starts it
};
OfonoNames OfonoSystemNames();
OfonoNames PipeWireTelephonyNames();

// What the line says on row 25 while it opens ("Powering up the modem...").
using ServiceNote = std::function<void(const std::string& text)>;

class OfonoService : public VoiceService {
 public:
  // Finds the modem (modemPath, or the first that makes voice calls),
  // powers it up and sets it online when it is not, and subscribes to its
  // calls. Throws RuntimeFailure saying what is missing: the service not
  // running, no modem, the named modem missing, or the service's error.
  static std::unique_ptr<OfonoService> Open(std::unique_ptr<bus::Connection> connection,
                                            OfonoNames names, const std::string& modemPath,
                                            const ServiceNote& note);

  void Dial(const std::string& number) override;
  void Answer(const std::string& call) override;
  void HangUp(const std::string& call) override;
  void SendTones(const std::string& call, const std::string& tones) override;
  std::vector<VoiceCallEvent> TakeEvents() override;
  int Fd() const override { return bus_->Fd(); }
  int WakeInMs() const override { return bus_->WakeInMs(); }
  std::string Name() const override;

 private:
  OfonoService(std::unique_ptr<bus::Connection> connection, OfonoNames names, std::string modem);
  void Subscribe();
  // Sends call; a refusal becomes a Refused event.
  void Command(const bus::MethodCall& call, int timeoutMs = 30000);
  void AwaitVoice();
  bool OfModem(const std::string& path) const;
  void TakeSignal(const bus::Signal& signal, std::vector<VoiceCallEvent>& events);
  bus::MethodCall At(const std::string& path, const std::string& interface,
                     const std::string& member, std::vector<bus::Value> args = {}) const;

  std::unique_ptr<bus::Connection> bus_;
  OfonoNames names_;
  std::string modem_;
  std::map<std::string, VoiceCallEvent> calls_;  // what is known of each call
  bool gone_ = false;
  std::vector<VoiceCallEvent> replies_;  // what the replies to commands told
};

}  // namespace vox
