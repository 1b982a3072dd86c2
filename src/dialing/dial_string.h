#pragma once
// Turning a telephone number into the dial command: prefixes, calling-card
// part and macros around it, the numbers to ignore taken out, and the command
// written to the modem.

#include <string>
#include <string_view>

#include "dialing/dial_context.h"
#include "settings/settings.h"

namespace vox {

inline constexpr char kCardBar = '|';  // splits a call into two dial commands

struct ComposedNumber {
  std::string text;
  bool cardUsed = false;      // the text ends with the bar and the calling-card number
  bool macrosCutOff = false;  // the macros refer to each other in a circle (see ComposeNumber)
};

// The number with the dial prefix and the calling-card part put around it by
// the two toggles, then the macro letters A to J replaced by the macro texts
// (always the leftmost occurrence of the first letter in A..J order, then
// again from A).
ComposedNumber ComposeNumber(const std::string& number, const Settings& settings);

// text without any occurrence of ignore, also one that only forms when an
// earlier one is cut out. An empty ignore changes nothing.
std::string RemoveIgnored(std::string text, const std::string& ignore);

// Writes the dial command for text (its A to J already replaced) and gives
// the seconds the caller is to wait for the dialing to finish. At a bar it
// ends the first command, waits for a key and goes on with a tone dial.
int SendDialString(DialContext& ctx, const std::string& text);

}  // namespace vox
