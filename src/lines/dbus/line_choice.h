#pragma once
// What VOXTREL_COMn names when it names a telephony service rather than a
// serial device: "ofono", "ofono:/PATH", "pipewire", "modemmanager",
// "modemmanager:N". Anything else keeps meaning a device path.

#include <optional>
#include <string>
#include <string_view>

namespace vox {

enum class ServiceKind { Ofono, PipeWire, ModemManager };

struct ServiceChoice {
  ServiceKind kind = ServiceKind::Ofono;
  std::string modemPath = "";  // ofono:/PATH ("" for the first that makes voice calls)
  std::optional<int> modemIndex = std::nullopt;  // modemmanager:N
};

// nullopt when text names no service (a device, or nothing). Throws
// RuntimeFailure for a service name with a malformed modem ("ofono:x",
// "modemmanager:one"), so that a typing error is said rather than taken
// for a device.
std::optional<ServiceChoice> ChooseService(std::string_view text);

}  // namespace vox
