/*
 * Picks a bus's address from an environment passed in as a function, taking a variable that is set
 * but empty as unset so that the next choice gets its turn.
 */
#include "bus/bus_address.h"

namespace vox::bus {

namespace {

std::optional<std::string> NonEmpty(const BusEnvironment& environment, const char* name) {
  std::optional<std::string> value = environment(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> BusAddress(BusKind kind, const BusEnvironment& environment) {
  if (kind == BusKind::System) {
    if (auto address = NonEmpty(environment, "DBUS_SYSTEM_BUS_ADDRESS")) return address;
    return "unix:path=/run/dbus/system_bus_socket";
  }
  if (auto address = NonEmpty(environment, "DBUS_SESSION_BUS_ADDRESS")) return address;
  // With XDG_RUNTIME_DIR at /run/user/1000 the address is unix:path=/run/user/1000/bus.
  if (auto runtime = NonEmpty(environment, "XDG_RUNTIME_DIR"))
    return "unix:path=" + *runtime + "/bus";
  return std::nullopt;
}

const char* BusName(BusKind kind) { return kind == BusKind::System ? "system bus" : "session bus"; }

}  // namespace vox::bus
