#include "dialing/serial_modem_link.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/leading_number.h"
#include "core/failure.h"

namespace vox {

namespace {

// The port and speed settings are texts; only whole numbers name a port or
// a speed ("9600" and "9600.0" do, "9600.5" does not).
std::optional<long long> WholeNumber(const std::string& text) {
  double value = LeadingNumber(text);
  if (!(std::fabs(value) <= 1e9)) return std::nullopt;  // NaN too
  // Compared through a whole number rather than std::floor, which would
  // make the program load libm for this one call.
  long long whole = static_cast<long long>(value);
  if (static_cast<double>(whole) != value) return std::nullopt;
  return whole;
}

// Failures of the port or the modem reach the error trap as run-time
// failures, like any other failure of the system.
template <typename Action>
auto AsRuntimeFailure(Action action) {
  try {
    return action();
  } catch (const RuntimeFailure&) {
    throw;
  } catch (const std::exception& e) {
    throw RuntimeFailure(e.what());
  }
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string SerialDeviceFor(const std::string& portText, const EnvironmentLookup& environment) {
  std::optional<long long> port = WholeNumber(portText);
  if (!port || *port < 1) throw RuntimeFailure("no serial port \"" + portText + "\"");
  // An empty variable is taken as not set: it names no device.
  std::optional<std::string> device = environment("VOXTREL_COM" + std::to_string(*port));
  if (device && !device->empty()) return *device;
  return "/dev/ttyS" + std::to_string(*port - 1);
}

int SerialSpeedFor(const std::string& speedText) {
  std::optional<long long> speed = WholeNumber(speedText);
  if (!speed || *speed > 1'000'000 || !SerialPort::SupportedSpeed(static_cast<int>(*speed)))
    throw RuntimeFailure("the serial port cannot run at " + speedText + " bits per second");
  return static_cast<int>(*speed);
}

std::unique_ptr<ModemLink> SerialModemConnector::OpenModemLink(const std::string& portText,
                                                               const std::string& speedText) {
  std::string device = SerialDeviceFor(portText, environment_);
  int speed = SerialSpeedFor(speedText);
  return AsRuntimeFailure([&]() -> std::unique_ptr<ModemLink> {
    return std::make_unique<SerialModemLink>(std::make_unique<SerialPort>(device, speed, lockDir_));
  });
}

void SerialModemLink::WriteBytes(std::string_view bytes) {
  AsRuntimeFailure([&] { port_->Write(bytes); });
}

int SerialModemLink::WaitingBytes() {
  return AsRuntimeFailure([&] { return port_->Waiting(); });
}

std::string SerialModemLink::ReadBytes() {
  return AsRuntimeFailure([&] { return port_->ReadAll(); });
}

}  // namespace vox
