#pragma once
// The telephony service a ServiceChoice names, reached on its bus: oFono
// and ModemManager on the system bus, PipeWire's telephony on the session
// bus.

#include <memory>

#include "bus/bus_address.h"
#include "bus/connection.h"
#include "lines/dbus/line_choice.h"
#include "lines/dbus/ofono_service.h"
#include "lines/dbus/voice_service.h"

namespace vox {

// Throws RuntimeFailure with the words for row 25 or a window: no bus, the
// service not running, no modem with voice calls, the named modem missing,
// a D-Bus error (its name and message).
std::unique_ptr<VoiceService> OpenVoiceService(const ServiceChoice& choice,
                                               const bus::BusEnvironment& environment,
                                               bus::BusSleep sleep, const ServiceNote& note);

}  // namespace vox
