#pragma once
// Where the system and the session bus listen, as the D-Bus reference
// library finds them: the environment's address, else the standard place.

#include <functional>
#include <optional>
#include <string>

namespace vox::bus {

enum class BusKind { System, Session };

using BusEnvironment = std::function<std::optional<std::string>(const std::string& name)>;

// DBUS_SYSTEM_BUS_ADDRESS, else the standard system socket;
// DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus. nullopt when the
// session has neither (no user session: a login over ssh, a cron job).
std::optional<std::string> BusAddress(BusKind kind, const BusEnvironment& environment);

// "system bus" / "session bus", for the messages.
const char* BusName(BusKind kind);

}  // namespace vox::bus
