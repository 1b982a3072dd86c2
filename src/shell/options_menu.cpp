#include "shell/options_menu.h"

#include <string>
#include <vector>

#include "shell/background.h"

namespace vox {

// One line per item.
Route MenuItemRoute(int item) {
  switch (item) {
    case menu_item::kAddEntry: return Route::AddEntry;
    case menu_item::kEditEntry: return Route::EditEntry;
    case menu_item::kViewLog: return Route::ViewCallLog;
    case menu_item::kSortList: return Route::SortList;
    case menu_item::kLoadList: return Route::LoadList;
    case menu_item::kCallTimer: return Route::IncomingCall;
    case menu_item::kDialManually: return Route::ManualDial;
    case menu_item::kRemoveEntry: return Route::RemoveEntries;
    case menu_item::kConfigure: return Route::ConfigureDialog;
    case menu_item::kMakeList: return Route::CreateList;
    case menu_item::kMacros: return Route::MacroEditor;
  }
  return Route::QuickReturn;
}

Route OptionsMenu(Program& program) {
  ScreenKit& kit = program.kit;
  RepaintPattern(program, kStatusLine, 1, kScreenCols, 1);
  kit.CloseInfoLine();
  kit.DropWindow(slot::kMenu);
  kit.OpenWindow(slot::kMenu, "@ENTER=pick     ESC=back", 9, 49, 29, 15, attr::kWhiteOnBlue,
                 style::kDoubleBorder + style::kShadow + style::kTitleInside);
  const std::vector<std::string> items(kOptionsMenuItems.begin(), kOptionsMenuItems.end());
  PickPosition bar;  // starts on item 1 every time
  kit.SetPickKeys("ERMC", "");
  std::string mode;
  int key = kit.RunPickList(items, items, mode, bar, keycode::kShiftTab, true);
  if (key == keycode::kEsc) return Route::QuickReturn;
  return MenuItemRoute(bar.current);
}

}  // namespace vox
