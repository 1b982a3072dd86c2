/*
 * Opens the telephony service a choice names in two steps: Connect finds the bus address and opens
 * the connection, then the service's own Open takes that connection over. Failures to reach the
 * bus are reworded in Connect, while what the service's Open throws passes through as it is.
 */
#include "lines/dbus/open_voice_service.h"

#include "lines/dbus/modem_manager_service.h"
#include "platform/failure.h"

namespace vox {

namespace {

std::unique_ptr<bus::Connection> Connect(bus::BusKind kind, const bus::BusEnvironment& environment,
                                         bus::BusSleep sleep) {
  const std::optional<std::string> address = bus::BusAddress(kind, environment);
  if (!address)
    throw RuntimeFailure(
        "No session bus: neither DBUS_SESSION_BUS_ADDRESS nor XDG_RUNTIME_DIR is set (run in the "
        "desktop's session).",
        FailureKind::Missing);
  try {
    return bus::Connection::Open(*address, std::move(sleep));
  } catch (const RuntimeFailure& failure) {
    if (failure.errorNumber() == 0) throw;  // the library itself is missing: its own words
    // The error number goes along with the new words, so a caller can still tell the cause.
    throw RuntimeFailure(
        std::string("No ") + bus::BusName(kind) + " at " + *address + ": " + failure.reason() + ".",
        FailureKind::Missing, failure.errorNumber());
  }
}

}  // namespace

std::unique_ptr<VoiceService> OpenVoiceService(const ServiceChoice& choice,
                                               const bus::BusEnvironment& environment,
                                               bus::BusSleep sleep, const ServiceNote& note) {
  switch (choice.kind) {
    case ServiceKind::Ofono:
      return OfonoService::Open(Connect(bus::BusKind::System, environment, std::move(sleep)),
                                OfonoSystemNames(), choice.modemPath, note);
    case ServiceKind::PipeWire:
      // The same client as oFono's, with other names and on the other bus; a modem path in the
      // choice is not passed on.
      return OfonoService::Open(Connect(bus::BusKind::Session, environment, std::move(sleep)),
                                PipeWireTelephonyNames(), "", note);
    case ServiceKind::ModemManager:
      return ModemManagerService::Open(Connect(bus::BusKind::System, environment, std::move(sleep)),
                                       choice.modemIndex, note);
  }
  // Each case returns, so only a kind without one gets here.
  throw RuntimeFailure("no such telephony service");
}

}  // namespace vox
