#pragma once
// The full-screen form in which the user writes the ten dialing macros A to J.

#include <filesystem>
#include <string>

#include "screen/screen_kit.h"
#include "settings/settings.h"
#include "shell/error_trap.h"
#include "shell/route.h"

namespace vox {

// Runs the editor over settings.macros. F1 saves vxtr.cnf, Esc does not;
// both return Route::RestartPath (whose reading of the file restores the
// macros after Esc).
Route MacroEditor(ScreenKit& kit, Settings& settings, const std::filesystem::path& dir,
                  ErrorTraps& traps);

// The characters macro `index` (0 = A .. 9 = J) may hold: the signs, the
// digits, the letters A to J but its own, and T.
std::string MacroAllowedCharacters(int index);

}  // namespace vox
