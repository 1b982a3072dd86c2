// A demonstration of the text-window toolkit on the real terminal: a framed
// pick list with marks, an input line and a form, over the background
// pattern. Tab moves between them; Esc leaves.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/process/stop_requested.h"
#include "platform/terminal/terminal_session.h"
#include "screen/background_pattern.h"
#include "screen/screen_kit.h"

namespace vox {
namespace {

constexpr uint8_t kBlueWindow = attr::kWhiteOnBlue;
constexpr uint8_t kRedWindow = attr::kWhiteOnRed;
constexpr uint8_t kGreyField = attr::kBlackOnGrey;
constexpr uint8_t kEditField = attr::kYellowOnBlue;
constexpr uint8_t kStatusColour = attr::kBlackOnGrey;

constexpr WindowSlot kListSlot = WindowSlot::List;
constexpr WindowSlot kFormSlot = WindowSlot::Menu;
constexpr WindowSlot kInputSlot = WindowSlot::Dialog;
constexpr WindowStyle kListStyle{.border = Border::Double, .shadow = true, .titleInside = true};
constexpr WindowStyle kFormStyle{.border = Border::Single, .shadow = true, .titleInside = true};
constexpr WindowStyle kInputStyle{.border = Border::Single, .shadow = true};

// The window places on the screen (top-left corner, size with the border).
constexpr int kListRow = 3, kListCol = 4, kListWidth = 34, kListHeight = 17;
// The list covers columns 4 to 37, the form columns 42 to 77 on rows 3 to 11, and the input window
// the same columns on rows 15 to 17, so each can be redrawn without covering another.
constexpr int kFormRow = 3, kFormCol = 42, kFormWidth = 36, kFormHeight = 9;
constexpr int kInputRow = 15, kInputCol = 42, kInputWidth = 36, kInputHeight = 3;
// Two border rows, the title and the divider take 4 of the 17 rows, leaving 13 for entries;
// RunInput keeps the bar within them.
constexpr int kListRows = kListHeight - 4;  // below the title and its divider
// Fields run from column 53 to 74, inside the form's right border at 77. DrawForm and DemoForm
// both use these values, so an edited field lies over the drawn one.
constexpr int kFieldCol = kFormCol + 11;
constexpr int kFieldWidth = 22;

enum class Focus { List, Input, Form, Done };

// Holds what must outlast a visit to one window: each Run function works on the same state, so
// marks, bar, search text and form values survive a change of focus.
struct DemoState {
  std::vector<std::string> items{
      "Abernathy, Clara", "Bellweather, Otto", "Castellan, Ines", "Dunmore, Ralph",
      "Everly, June",     "Fairbank, Milo",    "Greaves, Petra",  "Holloway, Sam",
      "Ingram, Tess",     "Jasper, Noel",      "Kettering, Ada",  "Lindqvist, Bo",
      "Morrow, Iris",     "Nakamura, Ken",     "Oakes, Wren",     "Pemberton, Lou"};
  // One text per entry, in the order of items; RunDemo fills it before the first drawing.
  std::vector<std::string> infos;
  std::vector<bool> marks;
  PickPosition position;
  std::string search;
  // Name, note and number; the form code indexes 0 to 2, so three values must be present.
  std::vector<std::string> formValues{"Clara Abernathy", "Monday calls", "555-0101"};
  int formField = 1;
};

void PaintBackground(ScreenKit& kit) {
  PaintPattern(kit.screen(), Rect{1, 1, kScreenCols, kScreenRows});
  kit.screen().PutText(1, 3, " Voxtrel toolkit demonstration ", kBlueWindow);
  kit.screen().PutText(24, 3,
                       " Tab: next window   +/Ins mark   -/Del unmark   Space: all   Esc: leave ",
                       kBlueWindow);
}

// The list as it stands, with its marks, while another window has the keys.
void ShowList(ScreenKit& kit, DemoState& state) {
  PickOptions options;
  options.marks = state.marks;
  kit.ShowPickList(state.items, InfoTextOf(state.infos), options, state.position);
}

void DrawForm(ScreenKit& kit, const DemoState& state) {
  kit.OpenWindow(kFormSlot, {CentredTitle("Entry form"),
                             WindowPlace{kFormRow, kFormCol, kFormWidth, kFormHeight}, kRedWindow,
                             kFormStyle});
  const char* labels[] = {"Name:", "Note:", "Number:"};
  for (int i = 0; i < 3; ++i) {
    kit.PrintInWindow(labels[i], 1 + 2 * i, 2);
    std::string shown = state.formValues[i];
    // Pads or cuts to 22 characters so that the whole field is painted: "555-0101" gets 14 spaces,
    // which also wipe a longer earlier value.
    shown.resize(kFieldWidth, ' ');
    kit.screen().PutText(kFormRow + 3 + 2 * i, kFieldCol, shown, kGreyField);
  }
}

// The name, the note and the number, in the form window.
Form DemoForm() {
  Form form{.exitKeys = {Key::Esc, Key::F1}};
  for (int i = 0; i < 3; ++i) {
    const bool number = i == 2;
    form.fields.push_back({.row = kFormRow + 3 + 2 * i,
                           .col = kFieldCol,
                           .width = kFieldWidth,
                           .colour = kGreyField,
                           .editColour = kEditField,
                           .clickColour = kRedWindow,
                           .caseRule = number ? CaseRule::Capitals : CaseRule::AsTyped,
                           .allowed = number ? "0123456789-()#*" : ""});
  }
  return form;
}

void DrawInputWindow(ScreenKit& kit, const DemoState& state) {
  kit.OpenWindow(kInputSlot,
                 {kNoTitle, WindowPlace{kInputRow, kInputCol, kInputWidth, kInputHeight},
                  kBlueWindow, kInputStyle});
  std::string shown = state.search;
  // The 20 columns match the width RunInput gives InputLine, and offset 10 below is offset 2 plus
  // the 8 characters of the prompt.
  shown.resize(20, ' ');
  kit.screen().PutText(kInputRow + 1, kInputCol + 2, "Search: ", kBlueWindow);
  kit.screen().PutText(kInputRow + 1, kInputCol + 10, shown, kGreyField);
}

void DrawAll(ScreenKit& kit, DemoState& state) {
  // The pattern fills the whole screen, so it has to come before the windows.
  PaintBackground(kit);
  kit.OpenWindow(kListSlot, {CentredTitle("Telephone list"),
                             WindowPlace{kListRow, kListCol, kListWidth, kListHeight}, kBlueWindow,
                             kListStyle});
  ShowList(kit, state);
  DrawForm(kit, state);
  DrawInputWindow(kit, state);
}

// Returns the window that gets the keys next: Enter leads to the form, Esc ends the demo, and Tab
// goes on to the input line.
Focus RunList(ScreenKit& kit, DemoState& state) {
  kit.SelectWindow(kListSlot);
  PickOptions options;
  options.exitKeys = {Key::Esc, Key::Enter, Key::Tab};
  options.mouse = MousePick::Click;
  options.marking = true;
  options.marks = state.marks;
  const PickResult picked = kit.RunPickList(state.items, state.infos, options, state.position);
  const Key key = picked.key;
  // Stored before the key is looked at, so marks are kept whichever way the list was left.
  state.marks = picked.marks;
  if (key == Key::Esc) return Focus::Done;
  // The current entry counts from 1: with 3 current, items[2], "Castellan, Ines", becomes the
  // name.
  if (key == Key::Enter) {
    // The picked entry goes into the form.
    state.formValues[0] = state.items[state.position.current - 1];
    DrawForm(kit, state);
    return Focus::Form;
  }
  return key == Key::ShiftTab ? Focus::Form : Focus::Input;
}

Focus RunInput(ScreenKit& kit, DemoState& state) {
  const Key key = kit.InputLine("Search: ", {kInputRow + 1, kInputCol + 2, 20},
                                {.prompt = kBlueWindow, .field = kEditField}, state.search,
                                {.exitKeys = {Key::Tab}});
  // Editing used the yellow-on-blue field colour; drawing the window again shows the text in grey.
  DrawInputWindow(kit, state);
  if (key == Key::Esc) return Focus::Done;
  // The list's bar goes to the first entry starting with the text typed.
  for (size_t i = 0; i < state.items.size() && !state.search.empty(); ++i) {
    // The match is case-sensitive and the first one wins: "Ca" finds index 2 and makes entry 3
    // current, while "ca" finds nothing and leaves the bar where it was.
    if (state.items[i].compare(0, state.search.size(), state.search) == 0) {
      state.position.current = static_cast<int>(i) + 1;
      // Early entries get the row of their own number; later ones get the last row, so "Nakamura,
      // Ken", entry 14, is shown on row 13.
      state.position.barRow = std::min(static_cast<int>(i) + 1, kListRows);
      break;
    }
  }
  // The input window was opened last, so the list window is selected again before its entries are
  // redrawn.
  kit.SelectWindow(kListSlot);
  ShowList(kit, state);
  return Focus::Form;
}

// The form description is built anew on each visit, while the values and the field number come
// from the state. Esc ends the demo; any other exit key, such as F1, returns to the list.
Focus RunFormFocus(ScreenKit& kit, DemoState& state) {
  const Key key = kit.RunForm(DemoForm(), state.formField, state.formValues);
  DrawForm(kit, state);
  return key == Key::Esc ? Focus::Done : Focus::List;
}

void RunDemo(Devices& devices) {
  ScreenKit kit(devices);
  kit.StartScreenKit(true, attr::kShadow);
  kit.SetInputStyle({.cursorAtStart = false, .replaceOnType = false});
  kit.MouseStart();
  kit.HideCursor();
  DemoState state;
  for (const std::string& item : state.items)
    state.infos.push_back(" " + item + ": Enter puts it in the form; F1 there comes back");
  kit.OpenInfoLine({kStatusLine, 1, kScreenCols}, kStatusColour);
  DrawAll(kit, state);
  Focus focus = Focus::List;
  // Each Run function names its successor, so Tab goes round from list to input to form and back
  // until one returns Done.
  while (focus != Focus::Done) {
    switch (focus) {
      case Focus::List: focus = RunList(kit, state); break;
      case Focus::Input: focus = RunInput(kit, state); break;
      case Focus::Form: focus = RunFormFocus(kit, state); break;
      case Focus::Done: break;
    }
  }
  kit.CloseInfoLine();
  devices.screen.Clear(attr::kGreyOnBlack);
}

}  // namespace
}  // namespace vox

int main() {
  try {
    auto session = vox::TerminalSession::Open();
    vox::RunDemo(session->devices());
    // RunDemo cleared the screen as its last step; this presents the cleared screen before the
    // session closes.
    session->Present();
    session->Close();
  } catch (const vox::StopRequested& stop) {  // the session closed itself on the way out
    return vox::ExitStatusForStop(stop.signal);
  } catch (const std::exception& e) {
    // The session is local to the try block, so it has been destroyed by the time this message is
    // printed.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
