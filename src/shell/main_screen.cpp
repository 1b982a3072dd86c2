#include "shell/main_screen.h"

#include <string>
#include <vector>

#include "core/version.h"
#include "shell/settings_commands.h"
#include "shell/dial_queue.h"
#include "shell/narrow_search.h"
#include "shell/option_box.h"

namespace vox {
namespace {

// Exit keys of the list that are function keys: F5 search, F8 to F10 the
// dial options.
constexpr int kSearchKey = 5;
constexpr int kKeypadTonesKey = 8;
constexpr int kCreditCardKey = 9;
constexpr int kDialPrefixKey = 10;

// The divider under the list window's title, with the two further keys.
constexpr const char* kDividerText = "\xB5 F5=narrow search      TAB=toggle \xC6";

void DrawListWindow(Program& program) {
  ScreenKit& kit = program.kit;
  kit.DropWindow(slot::kList);
  kit.OpenWindow(slot::kList, "@ENTER=dial  F1=options  ESC=done", 9, 2, 40, 14, attr::kWhiteOnBlue,
                 style::kDoubleBorder + style::kShadow + style::kTitleInside);
  kit.OpenInfoLine(kStatusLine, 1, kScreenCols, attr::kStatusRow);
  kit.PrintInWindow(" Total entries:" + NumberText(program.list.count()) + " ", 11, kCentre);
  kit.screen().PutText(11, 4, kDividerText, attr::kWhiteOnBlue);
  kit.HideCursor();
}

std::vector<std::string> Names(const PhoneList& list) {
  std::vector<std::string> names;
  names.reserve(list.entries.size());  // one block, not a trail of outgrown ones
  for (const PhoneEntry& entry : list.entries) names.push_back(entry.name);
  return names;
}

// What the status line shows for an entry (1-based): its note line or its
// number. Made for the entry the bar is on, not held for all of them.
std::string StatusText(const PhoneList& list, int tabView, int item) {
  const PhoneEntry& entry = list.entries[static_cast<size_t>(item) - 1];
  return tabView == 0 ? NoteLine(entry) : entry.number;
}

// Marks belong to entry positions: once the count has changed they no longer
// say which entries the user marked.
void DropStaleMarks(Program& program) {
  std::string& marks = program.state.marks;
  if (!marks.empty() && static_cast<int>(marks.size()) != program.list.count()) marks.clear();
}

int RunList(Program& program) {
  ScreenKit& kit = program.kit;
  MainScreenState& main = program.main;
  std::string mode = "M";  // marking allowed; holds the new marks on return
  main.pick.current = main.highlighted;
  const ScreenKit::InfoText statusText = [&program](int item) {
    return StatusText(program.list, program.main.tabView, item);
  };
  int key = kit.RunPickListWithInfo(Names(program.list), statusText, mode, main.pick,
                                    keycode::kShiftTab, true);
  program.state.marks = mode;
  main.highlighted = main.pick.current;
  main.selectionIndex = main.highlighted;
  main.entryToEdit = main.highlighted;
  return key;
}

void ClearSearchRows(ScreenKit& kit) {
  kit.SetWindowColour(attr::kWhiteOnBlue);
  const std::string blanks(36, ' ');
  kit.PrintInWindow(blanks, 9, 2);
  kit.PrintInWindow(blanks, 10, 2);
}

}  // namespace

void DrawVersionBox(ScreenKit& kit) {
  kit.DropWindow(slot::kDialog);
  kit.OpenWindow(slot::kDialog, "", 17, 49, 29, 6, attr::kYellowOnRed,
                 style::kNoBorder + style::kShadow);
  kit.SetWindowColour(attr::kWhiteOnRed);
  kit.PrintInWindow("Version " + ShownVersion(), 1, kCentre);
}

Route ShowMainScreenFull(Program& program) {
  DrawVersionBox(program.kit);
  program.kit.PlaceMouse(13, 41);
  program.main.tryCounter = 1;
  program.traps.Set(Trap::MainScreen);
  return Route::MainScreenReentry;
}

Route RunMainScreen(Program& program) {
  ScreenKit& kit = program.kit;
  MainScreenState& main = program.main;
  DrawListWindow(program);
  if (main.highlighted < 1 || main.highlighted > program.list.count()) main.highlighted = 1;
  for (;;) {
    DrawOptionBox(kit, program.settings.options);
    kit.SelectWindow(slot::kList);
    DropStaleMarks(program);
    kit.SetPickKeys("ER15890MCT", program.state.marks);
    kit.FlushKeys();
    kit.HideCursor();
    if (program.list.count() <= 0) return Route::SampleList;
    switch (RunList(program)) {
      case keycode::kEnter:
        DialQueue(program.state, main);
        return Route::CallAttempt;
      case keycode::kTab:
        main.tabView = 1 - main.tabView;
        break;
      case keycode::kEsc:
        return Route::Shutdown;
      case kSearchKey:
        NarrowSearch(program);
        program.state.cancelFlag = false;
        ClearSearchRows(kit);
        break;
      case kKeypadTonesKey:
        ToggleDialOption(program, DialOption::KeypadTones);
        break;
      case kCreditCardKey:
        ToggleDialOption(program, DialOption::CreditCard);
        break;
      case kDialPrefixKey:
        ToggleDialOption(program, DialOption::DialPrefix);
        break;
      default:  // F1, Shift-Tab and any other key
        return Route::OptionsMenu;
    }
  }
}

}  // namespace vox
