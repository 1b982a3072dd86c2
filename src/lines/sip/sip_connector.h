#pragma once
// The lines of the ports whose VOXTREL_COMn names a SIP phone
// (sip_choice.h): such a port opens its control socket as a SipLine; for
// any other port there is none (its serial device is the serial lines').

#include <memory>

#include "calls/line.h"
#include "lines/serial/serial_modem_link.h"

namespace vox {

class SipLineOpener : public LineOpener {
 public:
  explicit SipLineOpener(EnvironmentLookup environment = ProcessEnvironment);

  // The SIP phone's line for the port the settings name; nullptr when its
  // VOXTREL_COMn names no SIP phone. Throws SipUnavailable (sip_control.h)
  // for one that cannot be used, or a value to mend.
  std::unique_ptr<Line> OpenLine(const Settings& settings) override;

 private:
  EnvironmentLookup environment_;
};

}  // namespace vox
