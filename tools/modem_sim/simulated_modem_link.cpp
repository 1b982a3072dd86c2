#include "modem_sim/simulated_modem_link.h"

#include <optional>

#include "dialing/serial_modem_link.h"
#include "core/failure.h"

namespace vox::sim {

void SimulatedModemLink::WriteBytes(std::string_view bytes) {
  if (failWrites_) throw RuntimeFailure("the modem does not raise CTS");
  modem_.Receive(bytes);
}

std::unique_ptr<ModemLink> SimulatedModemConnector::OpenModemLink(const std::string& portText,
                                                                  const std::string& speedText) {
  // The real port's own checks, so both refuse the same settings.
  auto noEnvironment = [](const std::string&) { return std::optional<std::string>(); };
  SerialDeviceFor(portText, noEnvironment);
  int speed = SerialSpeedFor(speedText);
  if (failOpening_) throw RuntimeFailure("the modem does not raise CTS and DSR");
  auto link = std::make_unique<SimulatedModemLink>(modem_);
  link->FailWrites(failWrites_);
  link->SetWaitFd(waitFd_);
  ++opens_;
  lastPort_ = portText;
  lastSpeed_ = speed;
  lastLink_ = link.get();
  return link;
}

}  // namespace vox::sim
