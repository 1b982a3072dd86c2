#pragma once
// Which port is a SIP phone: VOXTREL_COMn=sip (the phone's control socket
// at 127.0.0.1:4444, as the phone listens by default) or sip:HOST:PORT. Any
// other value keeps naming a serial device, exactly as before.

#include <optional>
#include <string>
#include <string_view>

namespace vox {

struct SipControlAddress {
  std::string host = "127.0.0.1";
  int port = 4444;
  std::string Text() const;  // host:port, an IPv6 host in brackets
};

// The control address the value names; nullopt when it names a device.
// Throws RuntimeFailure for a value that starts as a SIP choice but names
// no address ("sip:", "sip:host:0", "sip:host:x").
std::optional<SipControlAddress> SipChoiceOf(std::string_view value);

}  // namespace vox
