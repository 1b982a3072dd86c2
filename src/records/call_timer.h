#pragma once
// The call timer on the status row: the length of the call so far, from its
// start time to the present time of day, and the loop that shows it while
// the user talks.

#include <string>

#include "platform/clock.h"
#include "platform/text_screen.h"
#include "records/call_record.h"
#include "screen/screen_kit.h"

namespace vox {

// The length text from start to now (both "hh:mm:ss"), zeros as the letter
// O. A now earlier than start means the call passed midnight.
std::string CallLengthText(const std::string& startTime, const std::string& nowTime);

// Brings call.lengthText up to date and shows it on row 25 from column 14,
// then the status-row date.
void UpdateCallTimer(TextScreen& screen, Clock& clock, CallRecord& call);

// The timer loop: keeps the clock and the timer current, F5 opens the notes
// window; returns when the user ends the call (Esc, Q or q).
void RunCallTimer(ScreenKit& kit, CallRecord& call, int& notesCursorLine);

}  // namespace vox
