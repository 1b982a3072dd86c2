#pragma once
// A serial line's command carried out on the screen's time: the line runs
// its steps (lines/serial/command_script.h), this loop sleeps for them,
// keeps the status-row clock current, shows the line's notes on row 25 and
// gives it the user's keys (Esc as Cancel; Enter, and any key a WaitsForKey
// waits for, as Proceed), until the command's outcome.

#include "calls/line.h"
#include "dialing/dial_context.h"

namespace vox {

// The event that ended command: Prepared, Dialled, Acknowledged, Refused,
// NotResponding, Cancelled, IncomingGone or Lost.
LineEvent CarryLineCommand(DialContext& ctx, Line& line, const LineCommand& command);

// Row 25's text as a Note places it.
void ShowLineNote(TextScreen& screen, const LineEvent& note);

}  // namespace vox
