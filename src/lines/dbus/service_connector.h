#pragma once
// The lines of the ports whose VOXTREL_COMn names a telephony service
// ("ofono", "pipewire", "modemmanager", ...): such a port opens the
// service's BusLine; for any other port there is none (its serial device is
// the serial lines').

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "calls/line.h"
#include "lines/serial/modem_link.h"
#include "lines/serial/serial_modem_link.h"

namespace vox {

// A service the port names that cannot be reached: its words say why (no
// bus, the service not running, no modem with voice calls, the named modem
// missing, the service's error).
class ServiceUnavailable : public LineUnavailable {
 public:
  explicit ServiceUnavailable(const std::string& what);
};

class ServiceLineOpener : public LineOpener {
 public:
  // note shows what opening does meanwhile ("Powering up the modem...").
  ServiceLineOpener(EnvironmentLookup environment, std::function<void(const std::string&)> note);

  // The service's line for the port the settings name; nullptr when its
  // VOXTREL_COMn names no service. Throws ServiceUnavailable.
  std::unique_ptr<Line> OpenLine(const Settings& settings) override;
  // Whether VOXTREL_COM<portNumber> names a service (rightly or not).
  bool NamesService(int portNumber) const;

 private:
  std::optional<std::string> Named(int portNumber) const;

  EnvironmentLookup environment_;
  std::function<void(const std::string&)> note_;
};

}  // namespace vox
