#pragma once
// The full-screen form in which the user writes the ten dialing macros A to J.

#include <string>

#include "screen/screen_kit.h"
#include "settings/dialog_outcome.h"
#include "settings/settings.h"

namespace vox {

// Runs the editor over settings.macros. F1 accepts the macros (the caller
// saves them); Esc puts back the macros from before the editor.
DialogOutcome MacroEditor(ScreenKit& kit, Settings& settings);

// The characters macro `index` (0 = A .. 9 = J) may hold: the signs, the
// digits, the letters A to J but its own, and T.
std::string MacroAllowedCharacters(int index);

}  // namespace vox
