#pragma once
// The dial command written to the modem, from a number composed by
// calls/number_composition.h.

#include <optional>
#include <string>
#include <string_view>

#include "calls/number_composition.h"
#include "dialing/dial_context.h"
#include "dialing/modem_control.h"
#include "records/calling_card.h"
#include "settings/settings.h"

namespace vox {

// Writes the dial command for text (its A to J already replaced) and gives
// the seconds the caller is to wait for the dialing to finish. At a bar it
// ends the first command and waits for a key; the second command, a tone
// dial, goes out only once the modem has answered the first (OK) or the first
// one's dial wait has passed, since any character sent while a modem dials
// aborts the dial. That wait for the modem is a dial wait: Esc ends it with
// cutShort set to Esc and Enter with it set to Enter (the user ends the
// attempt, or takes the call), and nothing more is written. What the modem
// said meanwhile goes to firstAnswer; when that was a result (BUSY, NO
// DIALTONE, ERROR...) the second command is not written at all.
int SendDialString(DialContext& ctx, const std::string& text, std::string* firstAnswer = nullptr,
                   std::optional<WaitEnd>* cutShort = nullptr);

}  // namespace vox
