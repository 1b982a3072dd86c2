#pragma once
// The notes window: 21 lines over the whole screen, typed at any time during
// a call and once more when it ends. The screen under it comes back as it was.

#include <string_view>

#include "records/call_record.h"
#include "screen/screen_kit.h"

namespace vox {

inline constexpr std::string_view kTimerNotesTitle =
    "Type your comments and notes below.  Press F1 to go back.";

// The title stands centred above the lines. Edits call.noteLines; F1 or Esc ends it, and the lines
// keep what was typed either way. notesCursorLine: 0 when the window was not opened yet in this
// call (the lines start empty, the cursor on line 1); afterwards the line
// the cursor was on when the window was last left.
void EditNotes(ScreenKit& kit, std::string_view title, CallRecord& call, int& notesCursorLine);

}  // namespace vox
