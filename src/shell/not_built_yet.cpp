/*
 * Builds a message around the label of the chosen menu item, holds it on the status row until a
 * key comes, and hands back a route.
 */
#include "shell/not_built_yet.h"

#include <string>

#include "screen/status_text.h"
#include "shell/options_menu.h"
#include "shell/wait_for_any_key.h"

namespace vox {
namespace {

std::string NotBuiltYetText(int menuItem) {
  const int count = static_cast<int>(kOptionsMenuItems.size());
  // Items count from 1 and the array from 0, so item 3 reads index 2; 0 or 12 gets the general
  // wording instead of an out-of-range read.
  const std::string command = menuItem >= 1 && menuItem <= count
                                  ? "\"" + std::string(kOptionsMenuItems[menuItem - 1]) + "\""
                                  : "This command";
  return " " + command + " is not built yet. Press a key.";
}

}  // namespace

Route ShowNotBuiltYet(Program& program) {
  ScreenKit& kit = program.kit;
  kit.Beep();
  ShowStatusText(kit.screen(), kScreenCols, 1, NotBuiltYetText(program.state.menuItem));
  kit.HideCursor();
  WaitForAnyKey(program.devices);
  return Route::QuickReturn;
}

}  // namespace vox
