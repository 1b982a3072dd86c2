#pragma once
// The options menu (F1 on the main screen): every command other than dialing.

#include <array>
#include <string_view>

#include "shell/program.h"
#include "core/route.h"

namespace vox {

inline constexpr std::array<std::string_view, 11> kOptionsMenuItems = {
    "Add to Voxtrel's list",  "Edit an entry",           "View Voxtrel's log",
    "Sort the telephone list", "Load a telephone list",  "Begin call timer",
    "Dial a number manually",  "Remove an entry",        "Configure Voxtrel",
    "Make a telephone list",   "Write and edit macro(s)"};

// Runs the menu; Esc leads to the quick return, any other exit to the
// command of the item under the bar.
Route OptionsMenu(Program& program);

// The route that starts the command of menu item (1-based).
Route MenuItemRoute(int item);

}  // namespace vox
