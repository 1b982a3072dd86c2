/*
 * Shows the options menu and turns the choice into a route for the dispatcher. The pick list
 * returns the key that ended it and leaves the chosen position in the bar, which the switch maps
 * to a command. Position is the one link between label and command, so the label array and the
 * numbered constants must keep the same order.
 */
#include "shell/options_menu.h"

#include <string>
#include <vector>

#include "screen/layout.h"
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
  // A number outside 1 to 11, such as 0, leads back to the main screen and starts no command.
  return Route::QuickReturn;
}

Route OptionsMenu(Program& program) {
  ScreenKit& kit = program.kit;
  RepaintPattern(program, layout::kStatusRow);
  kit.CloseInfoLine();
  kit.DropWindow(WindowSlot::Menu);
  kit.OpenWindow(WindowSlot::Menu,
                 {CentredTitle("ENTER=pick     ESC=back"), layout::kOptionsMenu, attr::kWhiteOnBlue,
                  WindowStyle{.border = Border::Double, .shadow = true, .titleInside = true}});
  const std::vector<std::string> items(kOptionsMenuItems.begin(), kOptionsMenuItems.end());
  PickPosition bar;  // starts on item 1 every time
  PickOptions options;
  options.exitKeys = {Key::Esc, Key::Enter};
  options.mouse = MousePick::DoubleClick;
  options.hScroll = true;
  // Esc is tested before the bar is read, because the bar stands on an item even when the user
  // backs out: Esc straight after opening would otherwise start item 1, adding an entry.
  if (kit.RunPickList(items, items, options, bar).key == Key::Esc) return Route::QuickReturn;
  return MenuItemRoute(bar.current);
}

}  // namespace vox
