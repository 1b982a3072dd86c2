/*
 * Decides from a variable's value whether a port is a SIP phone, and at what address. A value that
 * is neither "sip" nor starts with "sip:" gives nullopt; after that prefix it must yield a host,
 * and a valid port if it has one, or Unusable throws.
 */
#include "lines/sip/sip_choice.h"

#include <charconv>
#include <optional>

#include "platform/failure.h"

namespace vox {

namespace {

[[noreturn]] void Unusable(std::string_view value, std::string_view why) {
  throw RuntimeFailure("the SIP phone's address \"" + std::string(value) + "\" " +
                           std::string(why) + " (use sip or sip:HOST:PORT)",
                       FailureKind::Missing);
}

std::optional<int> PortNumber(std::string_view text) {
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // from_chars stops at the first character that is no digit, so the end is compared too: "80x"
  // and an empty text are both refused.
  if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
    return std::nullopt;
  return port;
}

}  // namespace

std::string SipControlAddress::Text() const {
  const bool v6 = host.find(':') != std::string::npos;
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<SipControlAddress> SipChoiceOf(std::string_view value) {
  if (value == "sip") return SipControlAddress{};
  constexpr std::string_view kScheme = "sip:";
  if (value.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  std::string_view rest = value.substr(kScheme.size());
  SipControlAddress address;
  std::optional<std::string_view> portText;
  if (!rest.empty() && rest.front() == '[') {  // [::1]:4444
    const size_t close = rest.find(']');
    if (close == std::string_view::npos) Unusable(value, "has an unclosed [");
    // For "[::1]:5060" close is 4: the host is the 3 characters "::1", and ":5060" is left for the
    // port.
    address.host = std::string(rest.substr(1, close - 1));
    rest.remove_prefix(close + 1);
    if (!rest.empty() && rest.front() != ':') Unusable(value, "has no port after ]");
    if (!rest.empty()) portText = rest.substr(1);
  } else {
    // Without a colon, colon is npos: substr takes everything as the host and the default port
    // stays.
    const size_t colon = rest.rfind(':');
    address.host = std::string(rest.substr(0, colon));
    if (colon != std::string_view::npos) portText = rest.substr(colon + 1);
  }
  if (portText) {
    const std::optional<int> port = PortNumber(*portText);
    if (!port) Unusable(value, "has no port from 1 to 65535");
    address.port = *port;
  }
  if (address.host.empty()) Unusable(value, "has no host");
  return address;
}

}  // namespace vox
