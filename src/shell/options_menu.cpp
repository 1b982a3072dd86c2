#include "shell/options_menu.h"

#include <string>
#include <vector>

#include "shell/background.h"

namespace vox {

Route MenuItemRoute(int item) {
  switch (item) {
    case 3: return Route::ViewCallLog;
    case 6: return Route::IncomingCall;
    case 9: return Route::ConfigureDialog;
    case 11: return Route::MacroEditor;
    // Adding, editing, sorting, loading,
    // manual dialing, removing and making a list come back to the main screen
    // until their commands exist.
    default: return Route::QuickReturn;
  }
}

Route OptionsMenu(Program& program) {
  ScreenKit& kit = program.kit;
  RepaintPattern(program, 25, 1, kScreenCols, 1);
  kit.CloseInfoLine();
  kit.DropWindow(3);
  kit.OpenWindow(3, "@ENTER=pick     ESC=back", 9, 49, 29, 15, 31, 112);
  const std::vector<std::string> items(kOptionsMenuItems.begin(), kOptionsMenuItems.end());
  PickPosition bar;  // starts on item 1 every time
  kit.SetPickKeys("ERMC", "");
  std::string mode;
  int key = kit.RunPickList(items, items, mode, bar, keycode::kShiftTab, true);
  if (key == keycode::kEsc) return Route::QuickReturn;
  return MenuItemRoute(bar.current);
}

}  // namespace vox
