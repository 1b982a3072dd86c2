#pragma once
// The ports of the call road when VOXTREL_COMn may name a telephony service
// ("ofono", "pipewire", "modemmanager", ...): such a port opens the
// service's link, any other the serial port as before.

#include <functional>
#include <memory>
#include <optional>
#include <string>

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

class ServiceConnector : public ModemConnector {
 public:
  // note shows what opening does meanwhile ("Powering up the modem...").
  ServiceConnector(ModemConnector& serial, EnvironmentLookup environment,
                   std::function<void(const std::string&)> note);

  // Throws ServiceUnavailable for a service that cannot be reached, and
  // what the serial connector throws for a device.
  std::unique_ptr<ModemLink> OpenModemLink(const ModemPort& port) override;
  // Whether VOXTREL_COM<portNumber> names a service (rightly or not).
  bool NamesService(int portNumber) const;

 private:
  std::optional<std::string> Named(int portNumber) const;

  ModemConnector& serial_;
  EnvironmentLookup environment_;
  std::function<void(const std::string&)> note_;
};

}  // namespace vox
