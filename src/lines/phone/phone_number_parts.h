#pragma once
// A number as a phone dials it: what follows the first "~" or "|" is not
// dialled with the number but sent as tones once the call is answered (an
// extension, a voicemail PIN, the calling card's second half).

#include <string>

namespace vox {

struct PhoneNumberParts {
  std::string dialled;  // the characters a phone dials: digits, "+", "*", "#"; or a sip: address
  std::string tones;    // from the first "~" or "|" on, that character kept
};
PhoneNumberParts SplitPhoneNumber(const std::string& text);

// The characters a phone takes as tones (AT+VTS) and dials.
inline bool IsPhoneDigit(char c) { return (c >= '0' && c <= '9') || c == '*' || c == '#'; }

}  // namespace vox
