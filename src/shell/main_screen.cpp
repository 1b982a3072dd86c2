#include "shell/main_screen.h"

#include <optional>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "core/version.h"
#include "phonelist/narrow_search.h"
#include "phonelist/version_box.h"
#include "platform/text/glyphs.h"
#include "screen/layout.h"
#include "shell/dial_queue.h"
#include "shell/idle_phone.h"
#include "shell/option_box.h"
#include "shell/settings_commands.h"

namespace vox {
namespace {

// Besides Enter, Tab and Esc: F1 the options menu, F5 search, F8 to F10 the
// dial options.
constexpr Key kSearchKey = Key::F5;
constexpr Key kKeypadTonesKey = Key::F8;
constexpr Key kCreditCardKey = Key::F9;
constexpr Key kDialPrefixKey = Key::F10;
constexpr KeySet kListExitKeys{Key::Esc,        Key::Enter,     Key::F1,        kSearchKey,
                               kKeypadTonesKey, kCreditCardKey, kDialPrefixKey, Key::Tab};

// The divider under the list window's title, with the two further keys.

void DrawListWindow(Program& program) {
  ScreenKit& kit = program.kit;
  kit.DropWindow(WindowSlot::List);
  kit.OpenWindow(
      WindowSlot::List,
      {CentredTitle("ENTER=dial  F1=options  ESC=done"), layout::kListWindow, attr::kWhiteOnBlue,
       WindowStyle{.border = Border::Double, .shadow = true, .titleInside = true}});
  kit.OpenInfoLine(layout::kInfoLine, attr::kStatusRow);
  kit.PrintInWindow(" Total entries:" + NumberText(program.list.count()) + " ", 11, Centred{});
  kit.screen().PutText(layout::kListDivider.row, layout::kListDivider.col,
                       glyph::InDoubleLine(" F5=narrow search      TAB=toggle "),
                       attr::kWhiteOnBlue);
  kit.HideCursor();
}

std::vector<std::string> Names(const PhoneList& list) {
  std::vector<std::string> names;
  names.reserve(list.entries.size());  // one block, not a trail of outgrown ones
  for (const PhoneEntry& entry : list.entries) names.push_back(entry.name);
  return names;
}

// What the status line shows for an entry: its note line or its number.
// Made for the entry the bar is on, not held for all of them.
std::string StatusText(const PhoneEntry& entry, int tabView) {
  return tabView == 0 ? NoteLine(entry) : entry.number;
}

// Marks belong to entry positions: once the count has changed they no longer
// say which entries the user marked.
void DropStaleMarks(Program& program) {
  std::vector<bool>& marks = program.state.marks;
  if (!marks.empty() && static_cast<int>(marks.size()) != program.list.count()) marks.clear();
}

Key RunList(Program& program) {
  ScreenKit& kit = program.kit;
  MainScreenState& main = program.main;
  main.pick.current = main.highlighted;
  const ScreenKit::InfoText statusText = [&program](int item) {
    const PhoneEntry& entry = program.list.entries[static_cast<size_t>(item) - 1];  // from 1
    return StatusText(entry, program.main.tabView);
  };
  PickOptions options;
  // In phone mode the wait also watches the phone's port, for calls coming in.
  std::optional<IdlePhoneWake> wake;
  if (program.idlePhone.Open()) wake.emplace(program);
  options.exitKeys = program.idlePhone.Open() ? kListExitKeys.With(Key::Wake) : kListExitKeys;
  options.mouse = MousePick::DoubleClick;
  options.marking = true;
  options.marks = program.state.marks;
  options.hScroll = true;
  const PickResult picked =
      kit.RunPickListWithInfo(Names(program.list), statusText, options, main.pick);
  program.state.marks = picked.marks;
  main.highlighted = main.pick.current;
  main.selectionIndex = main.highlighted;
  return picked.key;
}

void ClearSearchRows(ScreenKit& kit) {
  kit.SetWindowColour(attr::kWhiteOnBlue);
  const std::string blanks(layout::kSearchField.width, ' ');
  kit.PrintInWindow(blanks, layout::kSearchPrompt.row, layout::kSearchPrompt.col);
  kit.PrintInWindow(blanks, layout::kSearchPrompt.row + 1, layout::kSearchPrompt.col);
}

}  // namespace

Route ShowMainScreenFull(Program& program) {
  DrawVersionBox(program.kit);
  program.kit.PlaceMouse(layout::kMousePointer);
  program.main.tryCounter = 1;
  program.traps.Set(Trap::MainScreen);
  return Route::MainScreenReentry;
}

void SearchList(Program& program) {
  program.state.cancelFlag = false;
  std::optional<int> found = NarrowSearch(program.kit, program.list, program.main.lastSearch);
  if (found) {
    program.main.highlighted = *found;
  } else {
    program.state.cancelFlag = true;
  }
}

Route RunMainScreen(Program& program) {
  ScreenKit& kit = program.kit;
  MainScreenState& main = program.main;
  OpenIdlePhone(program);
  DrawListWindow(program);
  if (main.highlighted < 1 || main.highlighted > program.list.count()) main.highlighted = 1;
  for (;;) {
    DrawOptionBox(kit, program.settings.options);
    kit.SelectWindow(WindowSlot::List);
    DropStaleMarks(program);
    kit.FlushKeys();
    kit.HideCursor();
    if (program.list.count() <= 0) return Route::SampleList;
    switch (RunList(program)) {
      case Key::Enter: DialQueue(program.state, main); return Route::CallAttempt;
      case Key::Tab: main.tabView = 1 - main.tabView; break;
      case Key::Esc: return Route::Shutdown;
      case Key::Wake:  // the phone rings
        return Route::IncomingRing;
      case kSearchKey:
        SearchList(program);
        program.state.cancelFlag = false;
        ClearSearchRows(kit);
        break;
      case kKeypadTonesKey: ToggleDialOption(program, DialOption::KeypadTones); break;
      case kCreditCardKey: ToggleDialOption(program, DialOption::CreditCard); break;
      case kDialPrefixKey: ToggleDialOption(program, DialOption::DialPrefix); break;
      default:  // F1, Shift-Tab and any other key
        return Route::OptionsMenu;
    }
  }
}

}  // namespace vox
