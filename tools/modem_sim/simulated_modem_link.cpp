/*
 * Passes bytes straight between a link and the modem model, checking the line before each write,
 * count and read so that a hang-up surfaces as a Lost failure ahead of any other.
 */
#include "modem_sim/simulated_modem_link.h"

#include <optional>

#include "core/failure.h"
#include "lines/serial/serial_modem_link.h"

namespace vox::sim {

void SimulatedModemLink::CheckLine() {
  if (modem_.Gone()) throw RuntimeFailure("the serial line was hung up", FailureKind::Lost);
}

void SimulatedModemLink::WriteBytes(std::string_view bytes) {
  CheckLine();
  if (failWrites_) throw RuntimeFailure("the modem does not raise CTS");
  modem_.Receive(bytes);
}

int SimulatedModemLink::WaitingBytes() {
  CheckLine();
  return static_cast<int>(modem_.Ready());
}

std::string SimulatedModemLink::ReadBytes() {
  CheckLine();
  return modem_.Take();
}

std::unique_ptr<ModemLink> SimulatedModemConnector::OpenModemLink(const ModemPort& port) {
  // The real port's own checks, so both refuse the same settings.
  auto noEnvironment = [](const std::string&) { return std::optional<std::string>(); };
  // Called for its exception alone; the lookup that finds nothing keeps environment variables out
  // of the check.
  SerialDeviceFor(port.number, noEnvironment);
  CheckSerialSpeed(port.bitsPerSecond);
  if (failOpening_) throw RuntimeFailure("the modem does not raise CTS and DSR");
  auto link = std::make_unique<SimulatedModemLink>(modem_);
  link->FailWrites(failWrites_);
  link->SetWaitFd(waitFd_);
  // Reached only if nothing above threw, so a refused opening leaves the count and the last port,
  // speed and link unchanged.
  ++opens_;
  lastPort_ = port.number;
  lastSpeed_ = port.bitsPerSecond;
  lastLink_ = link.get();
  return link;
}

}  // namespace vox::sim
