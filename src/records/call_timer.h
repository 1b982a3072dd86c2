#pragma once
// The call timer on the status row: the length of the call so far, counted
// on the monotonic clock from its start, and the loop that shows it while
// the user talks.

#include <string>

#include "platform/process/clock.h"
#include "platform/terminal/text_screen.h"
#include "records/call_record.h"
#include "screen/screen_kit.h"

namespace vox {

// The call counts as started now: its date and time of day (logged) from
// the wall clock, the start of its length from the monotonic one.
void StartCallRecord(Clock& clock, CallRecord& call);

// Brings call.lengthText up to date and shows it on row 25 from column 14,
// then the status-row date.
void UpdateCallTimer(TextScreen& screen, Clock& clock, CallRecord& call);

// The timer loop: keeps the clock and the timer current, F5 opens the notes
// window; returns when the user ends the call (Esc, Q or q).
void RunCallTimer(ScreenKit& kit, CallRecord& call, int& notesCursorLine);

}  // namespace vox
