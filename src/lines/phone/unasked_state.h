#pragma once
// The call's state as some phones report it of themselves, unasked, in
// lines of their own: "^ORIG:" (the call is dialled), "^CONF:" (the far end
// rings), "^CONN:" (it answered), "^CEND:" (the call ended). A phone that
// sends them need not be asked with AT+CLCC. ("+CIEV:" says as much only
// with the phone's indicator list, which the program does not ask for.)

#include <optional>
#include <string>
#include <string_view>

#include "calls/phone_watch.h"

namespace vox {

// The state one whole line reports (nullopt: none).
std::optional<PhoneCallStatus> UnaskedCallState(std::string_view line);

// Reads the phone's bytes line by line as they come, a line cut between two
// reads included.
class UnaskedStateReader {
 public:
  // The latest state the whole lines in chunk reported (nullopt: none).
  std::optional<PhoneCallStatus> Feed(std::string_view chunk);

 private:
  std::string partial_;
};

}  // namespace vox
