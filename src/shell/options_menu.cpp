#include "shell/options_menu.h"

#include <string>
#include <vector>

#include "shell/background.h"

namespace vox {

Route MenuItemRoute(int item) {
  switch (item) {
    case 1: return Route::AddEntry;
    case 2: return Route::EditEntry;
    case 4: return Route::SortList;
    case 5: return Route::LoadList;
    case 8: return Route::RemoveEntries;
    case 9: return Route::ConfigureDialog;
    case 10: return Route::CreateList;
    case 11: return Route::MacroEditor;
    // The log viewer, the call timer and manual dialing come back to the
    // main screen until their commands exist.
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
