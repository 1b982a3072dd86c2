#pragma once
// Turning a telephone number into the dial command: prefixes, calling-card
// part and macros around it, the numbers to ignore taken out, and the command
// written to the modem.

#include <string>
#include <string_view>

#include "dialing/dial_context.h"
#include "records/calling_card.h"
#include "settings/settings.h"

namespace vox {

struct ComposedNumber {
  std::string text;
  bool cardUsed = false;      // the text holds the calling-card part (records/calling_card.h)
  bool macrosCutOff = false;  // the macros refer to each other in a circle (see ComposeNumber)
};

// The number with the dial prefix and the calling-card part put around it by
// the two toggles, then the macro letters A to J replaced by the macro texts
// (always the leftmost occurrence of the first letter in A..J order, then
// again from A). The calling-card part follows the dialled number, before
// the number's own waits and tones (from its first "~" or bar on).
ComposedNumber ComposeNumber(const std::string& number, const Settings& settings);

// text without any occurrence of ignore, also one that only forms when an
// earlier one is cut out. An empty ignore changes nothing.
std::string RemoveIgnored(std::string text, const std::string& ignore);

// RemoveIgnored for the working number of a call. On a calling-card call
// (cardUsed) the first bar, the one before the card number, is kept: the
// parts before and after it lose their occurrences each on its own. Taking
// the bar out (numbers to ignore holding a bar, or one that spans it) would
// dial the card number in the same command and put it into the call log,
// which cuts the logged number at that bar.
std::string RemoveIgnoredFromCall(const std::string& text, const std::string& ignore,
                                  bool cardUsed);

// Writes the dial command for text (its A to J already replaced) and gives
// the seconds the caller is to wait for the dialing to finish. At a bar it
// ends the first command and waits for a key; the second command, a tone
// dial, goes out only once the modem has answered the first (OK) or the first
// one's dial wait has passed, since any character sent while a modem dials
// aborts the dial. That wait for the modem is a dial wait: Esc ends it with
// ctx.cancelFlag set and Enter with ctx.enterFlag set (the user ends the
// attempt, or takes the call), and nothing more is written. What the modem
// said meanwhile goes to firstAnswer; when that was a result (BUSY, NO
// DIALTONE, ERROR...) the second command is not written at all.
int SendDialString(DialContext& ctx, const std::string& text, std::string* firstAnswer = nullptr);

}  // namespace vox
