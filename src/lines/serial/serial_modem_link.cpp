/*
 * Finds the device for a numbered port and opens it as a modem link, turning a failed open into a
 * PortOpenFailure that says which device it was, what chose it and why it failed. OpenModemLink
 * settles the name and the speed first, then opens the port; the link it returns owns the port and
 * forwards its calls to it.
 */
#include "lines/serial/serial_modem_link.h"

#include <cstdlib>

#include "core/failure.h"
#include "lines/serial/port_problem.h"

namespace vox {

std::optional<std::string> ProcessEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // Building a std::string from a null pointer is undefined, so an unset variable is told apart
  // here; a variable set to nothing gives an empty string.
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string SerialDeviceFor(int port, const EnvironmentLookup& environment) {
  if (port < 1)
    throw RuntimeFailure("no serial port " + std::to_string(port), FailureKind::Missing);
  // An empty variable is taken as not set: it names no device.
  std::optional<std::string> device = environment("VOXTREL_COM" + std::to_string(port));
  if (device && !device->empty()) return *device;
  return "/dev/ttyS" + std::to_string(port - 1);
}

void CheckSerialSpeed(int bitsPerSecond) {
  if (!SerialPort::SupportedSpeed(bitsPerSecond))
    throw RuntimeFailure("the serial port cannot run at " + std::to_string(bitsPerSecond) +
                         " bits per second");
}

std::unique_ptr<ModemLink> SerialModemConnector::OpenModemLink(const ModemPort& port) {
  // A port below 1 or an unsupported speed fails before the try, so it reaches the caller as a
  // plain RuntimeFailure without a PortProblem.
  std::string device = SerialDeviceFor(port.number, environment_);
  CheckSerialSpeed(port.bitsPerSecond);
  const std::string variable = "VOXTREL_COM" + std::to_string(port.number);
  // Looked up again because SerialDeviceFor gives only the device, not whether the variable or the
  // default chose it.
  std::optional<std::string> named = environment_(variable);
  PortProblem problem;
  problem.device = device;
  if (named && !named->empty()) problem.setBy = variable;
  try {
    return std::make_unique<SerialModemLink>(
        std::make_unique<SerialPort>(device, port.bitsPerSecond, lockDir_));
  } catch (const PortInUse& inUse) {
    problem.kind = FailureKind::InUse;
    problem.holder = inUse.holder;
    throw PortOpenFailure(inUse, problem);
  } catch (const RuntimeFailure& failure) {
    // A port that opened but whose modem did not get ready is the modem's.
    if (failure.kind() == FailureKind::NotReady) throw;
    problem.kind = failure.kind();
    problem.errorNumber = failure.errorNumber();
    problem.reason = failure.reason();
    if (failure.kind() == FailureKind::Refused) problem.group = DeviceGroupName(device);
    throw PortOpenFailure(failure, problem);
  }
}

void SerialModemLink::CheckLine() { port_->CheckLine(); }

void SerialModemLink::WriteBytes(std::string_view bytes) { port_->Write(bytes); }

int SerialModemLink::WaitingBytes() { return port_->Waiting(); }

std::string SerialModemLink::ReadBytes() { return port_->ReadAll(); }

}  // namespace vox
