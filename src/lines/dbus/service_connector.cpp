#include "lines/dbus/service_connector.h"

#include "lines/dbus/bus_line.h"
#include "lines/dbus/line_choice.h"
#include "lines/dbus/open_voice_service.h"
#include "platform/text/charset_conversion.h"

namespace vox {

// What the service or the environment said, as the screen shows text: it
// came from another program or from the user's variable.
ServiceUnavailable::ServiceUnavailable(const std::string& what)
    : LineUnavailable(TransliterateToCp437(what), FailureKind::Missing) {}

ServiceLineOpener::ServiceLineOpener(EnvironmentLookup environment,
                                     std::function<void(const std::string&)> note)
    : environment_(std::move(environment)), note_(std::move(note)) {}

std::optional<std::string> ServiceLineOpener::Named(int portNumber) const {
  return environment_("VOXTREL_COM" + std::to_string(portNumber));
}

bool ServiceLineOpener::NamesService(int portNumber) const {
  const std::optional<std::string> named = Named(portNumber);
  if (!named) return false;
  try {
    return ChooseService(*named).has_value();
  } catch (const RuntimeFailure&) {
    return true;  // a service name with a malformed modem: said when it is opened
  }
}

std::unique_ptr<Line> ServiceLineOpener::OpenLine(const Settings& settings) {
  const std::optional<std::string> named = Named(settings.portNumber);
  if (!named) return nullptr;
  try {
    const std::optional<ServiceChoice> choice = ChooseService(*named);
    if (!choice) return nullptr;
    // Opening asks the service a few questions, each answered at once (a
    // modem being powered up takes its seconds); the call's own waits are
    // the program's waiter's.
    return std::make_unique<BusLine>(OpenVoiceService(*choice, environment_, bus::PollSleep, note_),
                                     settings.tildeSeconds);
  } catch (const ServiceUnavailable&) {
    throw;
  } catch (const RuntimeFailure& failure) {
    throw ServiceUnavailable(failure.what());
  }
}

}  // namespace vox
