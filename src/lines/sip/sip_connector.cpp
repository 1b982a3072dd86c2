#include "lines/sip/sip_connector.h"

#include "lines/sip/sip_choice.h"
#include "lines/sip/sip_control.h"
#include "lines/sip/sip_line.h"
#include "lines/sip/sip_phone_link.h"

namespace vox {

namespace {

std::optional<SipControlAddress> SipAddressOfPort(int portNumber,
                                                  const EnvironmentLookup& environment) {
  const std::optional<std::string> value = environment("VOXTREL_COM" + std::to_string(portNumber));
  if (!value) return std::nullopt;
  return SipChoiceOf(*value);
}

}  // namespace

SipOrSerialConnector::SipOrSerialConnector(Clock& clock, EnvironmentLookup environment)
    : clock_(clock), environment_(environment), serial_(std::move(environment)) {}

std::unique_ptr<ModemLink> SipOrSerialConnector::OpenModemLink(const ModemPort& port) {
  std::optional<SipControlAddress> address;
  try {
    address = SipAddressOfPort(port.number, environment_);
  } catch (const RuntimeFailure& failure) {
    throw SipUnavailable(failure.what(), failure.kind());  // the user is to mend the value
  }
  if (!address) return serial_.OpenModemLink(port);
  return std::make_unique<SipPhoneLink>(SipControl::Open(*address), clock_);
}

std::unique_ptr<Line> OpenSipLine(const Settings& settings, const EnvironmentLookup& environment) {
  const std::optional<SipControlAddress> address =
      SipAddressOfPort(settings.portNumber, environment);
  if (!address) return nullptr;
  return std::make_unique<SipLine>(SipControl::Open(*address), settings.tildeSeconds);
}

bool SipPortChosen(const EnvironmentLookup& environment) {
  for (int port : {1, 2}) {
    try {
      if (SipAddressOfPort(port, environment)) return true;
    } catch (const RuntimeFailure&) {
      return true;  // meant as a SIP phone: the call attempt tells what is wrong with it
    }
  }
  return false;
}

}  // namespace vox
