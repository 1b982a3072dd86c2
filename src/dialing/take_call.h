#pragma once
// Taking a call: the modem hangs up so that the handset keeps the line, the
// link is closed, and the call timer runs until the user ends the call. Also
// the timing of a call that came in from outside, where no modem is involved.

#include "dialing/call_state.h"
#include "dialing/dial_context.h"
#include "records/call_record.h"

namespace vox {

enum class TakeResult {
  Ended,      // the user ended the timed call (Esc, Q or q in the timer loop)
  ToRestart,  // Esc ended the last wait of the hang-up command: the call is not timed
};

// Enter on the call progress screen.
TakeResult TakeCall(DialContext& ctx, CallState& call, CallRecord& record);

// The record of a call that came in from outside.
CallRecord IncomingCallRecord();

// A fresh incoming call: its call window, then the timer as for a taken call.
// Returns when the user ends the call.
void StartIncomingCall(DialContext& ctx, CallState& call, CallRecord& record);

}  // namespace vox
