#include "lines/sip/sip_connector.h"

#include "lines/sip/sip_choice.h"
#include "lines/sip/sip_control.h"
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

std::unique_ptr<ModemLink> SipOrSerialConnector::OpenModemLink(int portNumber, int bitsPerSecond) {
  const std::optional<SipControlAddress> address = SipAddressOfPort(portNumber, environment_);
  if (!address) return serial_.OpenModemLink(portNumber, bitsPerSecond);
  return std::make_unique<SipPhoneLink>(SipControl::Open(*address), clock_);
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
