#pragma once
// The ports as the program opens them: a port whose VOXTREL_COMn names a SIP
// phone (sip_choice.h) opens its control socket, every other port the
// serial device it names, exactly as before.

#include <memory>

#include "calls/line.h"
#include "lines/serial/serial_modem_link.h"
#include "platform/process/clock.h"

namespace vox {

class SipOrSerialConnector : public ModemConnector {
 public:
  SipOrSerialConnector(Clock& clock, EnvironmentLookup environment = ProcessEnvironment);

  // Throws SipUnavailable (sip_control.h) for a SIP phone that cannot be
  // used, RuntimeFailure as the serial connector does for a device.
  std::unique_ptr<ModemLink> OpenModemLink(const ModemPort& port) override;

 private:
  Clock& clock_;
  EnvironmentLookup environment_;
  SerialModemConnector serial_;
};

// The call engine's line for the port the settings name, when its
// VOXTREL_COMn names a SIP phone; nullptr when it names a device (the
// serial lines' opener takes it then). Throws SipUnavailable.
std::unique_ptr<Line> OpenSipLine(const Settings& settings,
                                  const EnvironmentLookup& environment = ProcessEnvironment);

// Whether VOXTREL_COM1 or VOXTREL_COM2 (the two ports the settings choose
// from) names a SIP phone: the program then runs in phone mode, which the
// SIP phone answers as a phone does.
bool SipPortChosen(const EnvironmentLookup& environment = ProcessEnvironment);

}  // namespace vox
