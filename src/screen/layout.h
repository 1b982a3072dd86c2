#pragma once
// Where the program's screens stand on the 80 x 25 screen: every window's
// place (its border counted), the fields typed into, the areas
// repainted, and where the mouse pointer is put. Screens that share a place
// (the right-hand panel, the lower half, the call window) share its name.

#include "platform/terminal/text_screen.h"
#include "screen/rect.h"
#include "screen/window_style.h"

namespace vox::layout {

inline constexpr Rect kWholeScreen{1, 1, kScreenCols, kScreenRows};
inline constexpr Rect kStatusRow{kStatusLine, 1, kScreenCols, 1};
inline constexpr FieldPlace kInfoLine{kStatusLine, 1, kScreenCols};  // the pick lists' info texts

// --- main screen -----------------------------------------------------------
// The list window on the left; the remove window takes its place.
inline constexpr WindowPlace kListWindow{9, 2, 40, 14};
inline constexpr ScreenPoint kListDivider{11, 4};     // the keys on the title divider
inline constexpr ScreenPoint kRemoveDivider{11, 13};  // the remove window's divider text
inline constexpr ScreenPoint kMousePointer{13, 41};   // on the list window's right edge
// Narrow search: the prompt in window coordinates, on the two rows above
// the field.
inline constexpr ScreenPoint kSearchPrompt{9, 2};
inline constexpr FieldPlace kSearchField{21, 4, 36};

// The right-hand panel: the option box, the options menu and the boxes of
// the list commands stand in it, the version box below it.
inline constexpr int kPanelRow = 9;
inline constexpr int kPanelCol = 49;
inline constexpr int kPanelWidth = 29;
inline constexpr WindowPlace kOptionBox{kPanelRow, kPanelCol, kPanelWidth, 7};
inline constexpr WindowPlace kOptionsMenu{kPanelRow, kPanelCol, kPanelWidth, 15};
inline constexpr WindowPlace kVersionBox{17, kPanelCol, kPanelWidth, 6};
inline constexpr WindowPlace kCreateListBox{kPanelRow, kPanelCol, kPanelWidth, 7};
inline constexpr FieldPlace kNewListNameField{14, 59, 8};
inline constexpr FieldPlace kAnotherNameField{14, 73, 1};  // the Y or N answer
inline constexpr WindowPlace kSortBox{15, kPanelCol, kPanelWidth, 8};
// The list-file box grows upwards from row 22 with the names it shows.
constexpr WindowPlace LoadListBox(int namesShown) {
  return {21 - namesShown, kPanelCol, kPanelWidth, namesShown + 2};
}
// What the options menu covers, repainted after it: rows 9 to 24 from
// column 44.
inline constexpr Rect kMenuArea{9, 44, 37, 16};

// The lower half of the screen, rows 9 to 25, repainted before the entry
// form, the remove window, the call window and the manual dialing window.
inline constexpr Rect kLowerHalf{9, 1, kScreenCols, kScreenRows - 8};

// --- entry form --------------------------------------------------------------
inline constexpr WindowPlace kEntryForm{10, 9, 64, 14};
inline constexpr int kEntryFieldCol = 11;
inline constexpr int kNameFieldRow = 15;
inline constexpr int kNoteFieldRow = 18;
inline constexpr int kNumberFieldRow = 21;

// --- calls -------------------------------------------------------------------
inline constexpr int kCallWindowRow = 9;
inline constexpr WindowPlace kCallWindow{kCallWindowRow, Centred{}, 77, 6};
// The call window's rows with its shadow, 9 to 15.
inline constexpr Rect kCallWindowArea{kCallWindowRow, 1, kScreenCols, 7};
inline constexpr ScreenPoint kTryLabel{13, 36};
// Below the call window on the left: the progress help and the keypad box.
inline constexpr Rect kLowerLeft{17, 1, 47, 8};
inline constexpr WindowPlace kKeypadHelp{17, 2, 42, 6};
inline constexpr WindowPlace kKeypadBox{18, 5, 38, 4};
inline constexpr FieldPlace kKeypadField{20, 7, 34};
inline constexpr Rect kTimerArea{17, 1, 48, 8};  // repainted when a call is taken
inline constexpr WindowPlace kTimerWindow{18, 5, 37, 4};
inline constexpr WindowPlace kManualDialWindow{10, 2, 77, 4};
inline constexpr FieldPlace kManualNumberField{12, 11, 60};
inline constexpr ScreenPoint kManualDialMouse{11, 2};
inline constexpr WindowPlace kModemProblem{11, Centred{}, 49, 6};
inline constexpr WindowPlace kIncomingCallWindow{11, Centred{}, 62, 6};  // a phone that rings
inline constexpr Rect kModemErrorRow{24, 1, kScreenCols, 1};

// --- notes, dialogs, problem screens -------------------------------------------
inline constexpr WindowPlace kNotesWindow{1, 2, 78, kScreenRows};
inline constexpr FieldPlace kFirstNoteLine{4, 3, 76};  // the others one row below each other
// The configure dialog's fields stand in its own table of questions.
inline constexpr WindowPlace kConfigureDialog{1, 13, 56, 24};
inline constexpr ScreenPoint kConfigureMouse{12, 67};
inline constexpr WindowPlace kMacroEditor{2, 3, 76, 23};
inline constexpr ScreenPoint kFirstMacroField{14, 7};  // the others one row below each other
inline constexpr ScreenPoint kMacroEditorMouse{14, 78};
constexpr WindowPlace ProblemBox(int height) { return {Centred{}, Centred{}, 49, height}; }
// The window telling which command the modem refused, as high as its text.
constexpr WindowPlace ModemRefusalBox(int height) { return {10, Centred{}, 62, height}; }

}  // namespace vox::layout
