#pragma once
// The call progress screen, drawn from the call session's state: the program
// feeds the session the keys, the line's events and the clock from one wait
// while the user listens on the telephone, and acts on what it gives back
// (redialling a busy line, an unanswered call or a missing dial tone).

#include <optional>

#include "calls/call_session.h"
#include "dialing/call_state.h"
#include "dialing/dial_context.h"
#include "records/call_record.h"

namespace vox {

enum class ProgressExit {
  TakeCall,     // Enter, or a line that says the far end answered: the user talks
  EndCall,      // Esc in a started call (after its hang-up command): the timed end
  Restart,      // Esc in a call not started: "Returning to the menu..." shown, hung up
  NextAttempt,  // a result's or R's pause is over: the next dial
  LeftToList,   // the modem reported a data connection; the link is closed
  Refused,      // the line refused the call: call.refusal; nothing is redialled
};

struct ProgressEnd {
  ProgressExit exit;
};

// The key as the call session knows it.
CallKey CallKeyOf(const KeyEvent& key);

// The line of the serial port (its landline modem or phone, as ctx says)
// over the call's open link.
void OpenPortLine(DialContext& ctx, CallState& call);

// A session for the call's line (the serial port's opened first when the
// call has none yet).
void StartCallSession(DialContext& ctx, CallState& call);

// A command of the session carried out: sent to a line driven by commands
// (one gone meanwhile does not stop a hang-up); a serial line's hang-ups and
// a phone's tones before the call is timed are waited out on the screen.
void CarryCommand(DialContext& ctx, CallState& call, const LineCommand& command);
// The call was left for a result, or the far end hung up (farEnd): a line
// that may still hold the call makes sure it ends.
void MakeSureCallEnded(DialContext& ctx, CallState& call, bool farEnd);

// A dial on the call's line: the session prepares the line, dials
// record.number, waits out its dial time and goes on to the progress
// screen, all fed from the one wait.
ProgressEnd RunLineCall(DialContext& ctx, CallState& call, CallRecord& record);

// The session started (the top of the screen drawn), then its loop.
ProgressEnd RunCallProgress(DialContext& ctx, CallState& call, CallRecord& record);
// The loop, from a new pass: one look at the keyboard, the clock (and the
// timer of a started call), the line's events. Between passes it sleeps
// until a key, line data, the session's or the line's wake time or the next
// second of the clock.
ProgressEnd ContinueCallProgress(DialContext& ctx, CallState& call, CallRecord& record);

// The one sleep of a call's loops: until a key, the line's data (when line
// is given, its descriptors are watched for this sleep only), its wake time
// or wake, or the next second of the status-row clock.
void SleepForCall(Devices& devices, const Line* line, std::optional<MonoTime> wake);

// Applies what the session gave: draws, carries commands out, records the
// call's start, runs the keypad tones box. The end it led to, if it led out
// of the screen.
std::optional<ProgressEnd> ApplyCallEffects(DialContext& ctx, CallState& call, CallRecord& record,
                                            const CallEffects& effects);

// A word on row 25 after " Call timer: OO:OO:OO  " (keypad tones on).
void ShowBesideCallTimer(TextScreen& screen, std::string_view word);

// Rows 17 to 24, columns 1 to 47 (under the keypad help window and the
// keypad tones box) repainted with the background pattern.
void RepaintLowerLeft(TextScreen& screen);

// Back to the list: the call window and row 24 repainted, the link closed.
void LeaveToList(DialContext& ctx, CallState& call);

}  // namespace vox
