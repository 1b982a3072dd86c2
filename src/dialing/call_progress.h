#pragma once
// The call progress screen: the program watches the modem's result words
// while the user listens on the telephone, and redials a busy line, an
// unanswered call or a missing dial tone.

#include "dialing/call_state.h"
#include "dialing/dial_context.h"
#include "records/call_record.h"

namespace vox {

enum class ProgressExit {
  TakeCall,     // Enter: the user talks
  EndCall,      // Esc in a started call (after its hang-up command): the timed end
  Restart,      // Esc in a call not started: "Returning to the menu..." shown, hung up
  NextAttempt,  // a result's or R's 2 seconds are over: the next dial
  LeftToList,   // the modem reported a data connection; the link is closed
  KeypadTones,  // a digit with keypad tones on
  Refused,      // the modem answered the dial command with ERROR: ctx.refusal; nothing is redialled
};

struct ProgressEnd {
  ProgressExit exit;
  char digit = 0;  // KeypadTones: the digit pressed
};

// The top of the screen: the status row, the lower left repainted, and the
// keypad help window when keypad tones are on.
void ShowCallProgressTop(DialContext& ctx, const CallState& call);

// The loop, from a new pass: one look at the keyboard, the clock (and the
// timer of a started call), the result check, then the modem's waiting
// characters. Between passes it sleeps until a key, modem data or the next
// second of the clock.
ProgressEnd RunCallProgress(DialContext& ctx, CallState& call, CallRecord& record);

// A word on row 25 after " Call timer: OO:OO:OO  " (keypad tones on).
void ShowBesideCallTimer(TextScreen& screen, std::string_view word);

// Rows 17 to 24, columns 1 to 47 (under the keypad help window and the
// keypad tones box) repainted with the background pattern.
void RepaintLowerLeft(TextScreen& screen);

// The user ends the attempt (Esc in the loop or in one of its waits): a
// started call is hung up (unless suppressed) and ends with its notes and
// log; one not started shows "Returning to the menu...", is hung up and
// leaves by the restart path.
ProgressEnd EndAttempt(DialContext& ctx, CallState& call);

// The hang-up command of a way out of the call: a link that fails while it
// is written does not stop the way out, which goes on as if it had been sent.
void HangUpOnTheWayOut(DialContext& ctx, CallState& call);

// Back to the list: the call window and row 24 repainted, the link closed.
void LeaveToList(DialContext& ctx, CallState& call);

}  // namespace vox
