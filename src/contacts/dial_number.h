#pragma once
// A telephone number from an address book brought into the characters a
// list's number field holds ("|~#*()-0123456789ABCDEFGHIJT").

#include <string>
#include <string_view>

namespace vox {

struct DialNumber {
  std::string number;   // empty when nothing dialable was left
  std::string dropped;  // the characters left out, as they were written
};

// Blanks, dots and slashes become "-"; a leading "+" becomes intlPrefix; a
// "tel:" scheme is dropped (its ";ext=" kept as the extension); letters of a
// vanity number become their keypad digits (in the number field they would
// be macro letters); an extension ("x12", "ext. 12") becomes "~" and its
// digits; "," (a pause) becomes "~" and ";" (wait) becomes "|", as dialers
// write them. Everything else is dropped and named in dropped.
DialNumber ToDialNumber(std::string_view written, std::string_view intlPrefix);

// The characters of a list's number field kept, letters made capitals;
// everything else dropped and named (for a number that is already a list's,
// as voxtrel-export writes it).
DialNumber AsListNumber(std::string_view written);

// A list number as a telephone would dial it: the digits and "*#()-" kept,
// "~" as "," (a pause), "|" as ";" (a wait), the macro letters left out.
std::string AsTelephoneNumber(std::string_view listNumber);

}  // namespace vox
