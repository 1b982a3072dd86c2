#pragma once
// A telephone number from an address book brought into the characters a
// list's number field holds ("|~#*()-0123456789ABCDEFGHIJT"), or found to be
// no number at all.

#include <string>
#include <string_view>

namespace vox {

struct DialNumber {
  std::string number;   // empty when the value gives nothing to dial
  std::string warning;  // what the user is to be told about it (without the contact's name)
};

// Invisible marks go first, then digits of other scripts and full-width
// forms become plain ones ("５" and "٥" are "5"); blanks, dots and slashes become "-"; a leading
// "+" becomes intlPrefix and a trunk "(0)" after the country code goes; a
// "tel:" scheme is dropped (its ";ext=" kept as the extension); an extension
// ("x12", "ext. 12", "#12" after a blank, ";ext=12") becomes the bar (a
// wait) and its digits; a pause ("p", ",") becomes "~" and a wait ("w", a
// bare ";") the bar. Letters are the
// keypad's only in a vanity number (see IsVanityNumber in the source);
// anything else with letters, an address or another scheme ("sip:") is no
// number. Other characters are dropped and said in the warning.
// What a "+" is dialled as from here ("00", "011"): a type of its own, so
// that it is never passed for the number.
struct IntlPrefix {
  std::string_view digits;
};

DialNumber ToDialNumber(std::string_view written, IntlPrefix intl);

}  // namespace vox
