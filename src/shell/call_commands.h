#pragma once
// The road of one call, as routes: the call attempt for an entry, each dial,
// the call progress screen, taking and timing the call, and its end.

#include "shell/program.h"
#include "shell/route.h"

namespace vox {

// A fresh call to the entry the dial queue has chosen: its number composed,
// the call window shown, the modem link opened. A number typed by hand goes
// the same way from the call window on (DialANumberManually).
Route BeginDialing(Program& program);
// The modem prepared, the number dialled and its dial time waited out.
Route RunDialCycle(Program& program);
// The call session of the dial just made: the top of the call progress
// screen, its loop (the keypad tones box within it) and, when the call is
// taken, the timer, all fed from one wait.
Route ShowCallProgress(Program& program);
// The call progress loop from a new pass, as ShowCallProgress goes on.
Route ContinueCallProgress(Program& program);
// A new pass after a link failure, once a key or the next clock second has
// come, so that a link that keeps failing cannot make the program spin.
Route ResumeCallProgress(Program& program);
// The options menu's "Dial a number manually": the typed number, once it
// passes the check, dialled as a list entry is.
Route DialANumberManually(Program& program);
// Enter on the call progress screen.
Route TakeTheCall(Program& program);
// The options menu's "Begin call timer".
Route TimeIncomingCall(Program& program);
// Phone mode: the phone rings while the main list waits. The window "Incoming
// call from NAME"; Enter answers and times the call, Esc rejects it; it
// closes by itself when the caller gives up.
Route OfferTheIncomingCall(Program& program);
// The window telling which command the modem refused; then the restart path.
Route TellModemRefused(Program& program);
// The modem went away during a call: the port closed and its lock removed,
// the modem error line, the restart path; a call already being timed goes on
// being timed.
Route ReleaseLostModem(Program& program);
// The final notes window; the finished call then goes to the call log.
Route EndTheCall(Program& program);
// A stop signal (SIGHUP, SIGTERM, SIGINT) came while a call was on its
// road: the call is ended on the line as the road would end it (a phone's
// with AT+CHUP, a landline attempt with the hang-up command), a taken call
// is logged with its length so far and its notes as typed, then the run
// ends. Nothing here waits for a key: the user is gone, or going.
Route EndCallForStop(Program& program);
// A stop signal came while a call coming in was offered: it is rejected on
// the line, as Esc would, so that the phone does not ring on; then the run
// ends.
Route RejectCallForStop(Program& program);
// Whether a stop signal during route finds a call on its road.
bool IsCallRoute(Route route);

}  // namespace vox
