#include "lines/phone/phone_number_parts.h"

namespace vox {

PhoneNumberParts SplitPhoneNumber(const std::string& text) {
  PhoneNumberParts parts;
  const size_t split = text.find_first_of("~|");
  const std::string head = text.substr(0, split);
  // A SIP address is dialled whole (a line that knows no such address
  // refuses it); a prefix put before it is no part of it.
  if (const size_t address = head.find("sip:"); address != std::string::npos) {
    for (char c : head.substr(address))
      if (c != ' ') parts.dialled += c;
  } else {
    for (char c : head)
      if (IsPhoneDigit(c) || c == '+') parts.dialled += c;
  }
  if (split != std::string::npos) parts.tones = text.substr(split);
  return parts;
}

}  // namespace vox
