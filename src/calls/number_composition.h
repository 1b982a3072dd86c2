#pragma once
// Turning a telephone number into what is dialled: prefixes, calling-card
// part and macros put around it, the numbers to ignore taken out. No screen
// and no line: the contact programs compose numbers too.

#include <string>

#include "core/dial_marks.h"
#include "settings/settings.h"

namespace vox {

struct ComposedNumber {
  std::string text;
  bool cardUsed = false;      // the text holds the calling-card part (core/dial_marks.h)
  bool macrosCutOff = false;  // the macros refer to each other in a circle (see ComposeNumber)
};

// The number with the dial prefix and the calling-card part put around it by
// the two toggles, then the macro letters A to J replaced by the macro texts
// (always the leftmost occurrence of the first letter in A..J order, then
// again from A). The calling-card part follows the dialled number, before
// the number's own waits and tones (from its first "~" or bar on). A SIP
// address in the number ("sip:" up to those waits) is left as typed.
ComposedNumber ComposeNumber(const std::string& number, const Settings& settings);

// text without any occurrence of ignore, also one that only forms when an
// earlier one is cut out. An empty ignore changes nothing.
std::string RemoveIgnored(std::string text, const std::string& ignore);

// RemoveIgnored for the working number of a call. On a calling-card call
// (cardUsed) the first bar, the one before the card number, is kept: the
// parts before and after it lose their occurrences each on its own. Taking
// the bar out (numbers to ignore holding a bar, or one that spans it) would
// dial the card number in the same command and put it into the call log,
// which cuts the logged number at that bar. A SIP address keeps all it holds.
std::string RemoveIgnoredFromCall(const std::string& text, const std::string& ignore,
                                  bool cardUsed);

}  // namespace vox
