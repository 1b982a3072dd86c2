/*
 * Opens a SIP line when the port's variable names a phone, and returns nullptr when it is unset or
 * names something else. A value that SipChoiceOf refuses is thrown on as SipUnavailable with the
 * same text and kind.
 */
#include "lines/sip/sip_connector.h"

#include "lines/sip/sip_choice.h"
#include "lines/sip/sip_control.h"
#include "lines/sip/sip_line.h"

namespace vox {

SipLineOpener::SipLineOpener(EnvironmentLookup environment)
    : environment_(std::move(environment)) {}

std::unique_ptr<Line> SipLineOpener::OpenLine(const Settings& settings) {
  const std::optional<std::string> value =
      environment_("VOXTREL_COM" + std::to_string(settings.portNumber));
  if (!value) return nullptr;
  std::optional<SipControlAddress> address;
  try {
    address = SipChoiceOf(*value);
  } catch (const RuntimeFailure& failure) {
    throw SipUnavailable(failure.what(), failure.kind());  // the user is to mend the value
  }
  if (!address) return nullptr;
  return std::make_unique<SipLine>(SipControl::Open(*address), settings.tildeSeconds);
}

}  // namespace vox
