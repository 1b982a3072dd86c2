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

// Back to the list: the call window and row 24 repainted, the link closed.
void LeaveToList(DialContext& ctx, CallState& call);

}  // namespace vox
