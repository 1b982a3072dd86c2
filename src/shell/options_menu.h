#pragma once
// The options menu (F1 on the main screen): every command other than dialing.

#include <array>
#include <string_view>

#include "shell/program.h"
#include "shell/route.h"

namespace vox {

inline constexpr std::array<std::string_view, 11> kOptionsMenuItems = {
    "Add to Voxtrel's list",   "Edit an entry",          "View Voxtrel's log",
    "Sort the telephone list", "Load a telephone list",  "Begin call timer",
    "Dial a number manually",  "Remove an entry",        "Configure Voxtrel",
    "Make a telephone list",   "Write and edit macro(s)"};

// The menu items by their position, as the pick list counts them.
namespace menu_item {
inline constexpr int kAddEntry = 1;
inline constexpr int kEditEntry = 2;
inline constexpr int kViewLog = 3;
inline constexpr int kSortList = 4;
inline constexpr int kLoadList = 5;
inline constexpr int kCallTimer = 6;
inline constexpr int kDialManually = 7;
inline constexpr int kRemoveEntry = 8;
inline constexpr int kConfigure = 9;
inline constexpr int kMakeList = 10;
inline constexpr int kMacros = 11;
}  // namespace menu_item

// Runs the menu; Esc leads to the quick return, any other exit to the
// command of the item under the bar, which is kept as the menu item picked.
Route OptionsMenu(Program& program);

// The route that starts the command of menu item (1-based).
Route MenuItemRoute(int item);

}  // namespace vox
