#pragma once
// The landline modem's command sequences as the line runs them: its
// preparation before every dial, the user's hang-up command and the dial
// command, with every wait and answer of theirs.

#include <cstdint>
#include <string>

#include "lines/serial/command_script.h"
#include "settings/settings.h"

namespace vox {

// "Preparing the modem...", then the hang-up command and its OK (unless
// hang-up suppression is on), the register line ("AT S8=<tilde seconds>
// S11=100", 255 with keypad tones) and its OK, a refusal of it noted on
// row 25 for 2 seconds, and the initialisation string split at "^M", each
// line acknowledged, the last after a wait of 2 seconds (1 above 2400 bits
// per second). Esc restarts while it hangs up or takes its registers, and
// goes back to the list while it takes its initialisation string; an Esc
// that only cut the hang-up command short is used up by it.
Script HayesPreparation(const Settings& settings, bool hangUpSuppressed);

// The initialisation string ("~" a ","), split at "^M" where a command
// line can end; each line acknowledged, the last after its wait of 2
// seconds (1 above 2400 bits per second). Esc goes back to the list; a
// refusal does as refusal says (Refuse: naming the line refused).
void AddInitString(Script& script, const Settings& settings, const OnRefusal& refusal);

// The hang-up command: its lines split at "^M" (a "^M" that ends it is
// sent as it stands), each followed by a second's wait; "~" is a pause
// only in the last line. Esc in a wait leaves the rest out (Cancelled).
Script HayesHangUp(const Settings& settings);

// The dial command for number (its numbers to ignore taken out): "ATD" and
// the dial mode letter, formatting characters left out, "~" a ",", the bar
// ending the command with ";" and waiting for a key and the modem, the
// rest as "atdt"; ";" before the last CR with keypad tones on. dialSeconds
// is what the caller waits once it is out.
struct HayesDial {
  Script script;
  int64_t dialSeconds = 0;
};
HayesDial HayesDialCommand(const Settings& settings, const std::string& number);

}  // namespace vox
