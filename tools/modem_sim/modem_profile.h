#pragma once
// Named sets of modem rules, and the options that change them, shared by the
// simulator program's command line and the tests. A new kind of device is a
// new entry in ModemProfiles() (and, where it needs options of its own, a
// line in ApplyModemOption).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modem_sim/hayes_modem.h"

namespace vox::sim {

struct ModemProfile {
  std::string_view name;
  std::string_view description;  // one line of the simulator's --help
  ModemRules (*rules)();
};

// hayes: as strict as hardware (the rules' defaults). demo: tolerant and
// quick, the simulator of the demo script.
const std::vector<ModemProfile>& ModemProfiles();
std::optional<ModemRules> ProfileRules(std::string_view name);

// The wordings by the name --words takes: "standard" or "spaced".
std::optional<Wording> WordingNamed(std::string_view name);

// The value of a numeric option: a whole number of 0 or more, written in
// full; anything else throws std::invalid_argument naming the option.
int WholeNumberOf(const std::string& option, const std::string& text);

// Applies one of the device options to rules: --refuse TOKENS (comma
// separated), --words VENDOR, --dsr-low, --vanish-after SECONDS, --slow-ok
// MS. value gives the option's value (it throws when there is none). False
// when option is not one of them; throws std::invalid_argument for a bad
// value.
bool ApplyModemOption(const std::string& option, const std::function<std::string()>& value,
                      ModemRules& rules);

// The lines of --help that describe --profile and the device options.
std::string ModemOptionsHelp();

}  // namespace vox::sim
