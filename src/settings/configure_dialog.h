#pragma once
// The full-screen form in which the user edits the twelve text settings
// (port, speed, dialing mode, viewer, pauses, credit card, prefixes, modem
// commands, numbers to ignore).

#include <string>
#include <vector>

#include "screen/screen_kit.h"
#include "settings/dialog_outcome.h"
#include "settings/setting_table.h"
#include "settings/settings.h"

namespace vox {

// Runs the dialog. F1 checks the values and accepts them once every check
// passes (the caller saves them); Esc puts back the values from before the
// dialog, so that no later save writes what the user abandoned.
DialogOutcome ConfigureDialog(ScreenKit& kit, Settings& settings);

// The twelve form values in field order, and back (initString and
// hangUpCommand turned to capitals on the way back).
std::vector<std::string> ConfigureValues(const Settings& settings);
void StoreConfigureValues(const std::vector<std::string>& values, Settings& settings);

// Reads the values from the texts, then runs the checks in field order;
// returns the field number of the first failing one, 0 when all pass.
int CheckConfigureValues(Settings& settings);

}  // namespace vox
