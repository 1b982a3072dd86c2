#pragma once
// The full-screen form in which the user edits the twelve text settings
// (port, speed, dialing mode, viewer, pauses, credit card, prefixes, modem
// commands, numbers to ignore).

#include <filesystem>
#include <string>
#include <vector>

#include "screen/screen_kit.h"
#include "settings/settings.h"
#include "shell/error_trap.h"
#include "shell/route.h"

namespace vox {

// Runs the dialog. F1 checks the values, saves vxtr.cnf and returns
// Route::RestartPath; Esc writes nothing and returns Route::ListReload (the
// edited values stay in settings until the next restart reads the file).
// The configure-dialog trap is active while it runs.
Route ConfigureDialog(ScreenKit& kit, Settings& settings, const std::filesystem::path& dir,
                      ErrorTraps& traps);

// Empty settings get their defaults (written into settings itself).
void FillConfigureDefaults(Settings& settings);

// The twelve form values in field order, and back (initString and
// hangUpCommand turned to capitals on the way back).
std::vector<std::string> ConfigureValues(const Settings& settings);
void StoreConfigureValues(const std::vector<std::string>& values, Settings& settings);

// Runs the seven checks in order; returns the field number of the first
// failing one, 0 when all pass. Sets settings.tildeSeconds when it gets there.
int CheckConfigureValues(Settings& settings);

// initString tidying before it is saved.
std::string RemoveS8Clause(std::string initString);
std::string RemoveTrailingCaretM(std::string initString);

}  // namespace vox
