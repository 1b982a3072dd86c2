#pragma once
// Touch tones from the keyboard during a call: with keypad tones on, a digit
// key on the call progress screen opens a box for digits that the line sends
// as tones (to answer a voice menu, say). The box opening marks the call as
// started (the call session says so), so that the call timer counts from it.

#include "dialing/call_state.h"
#include "dialing/dial_context.h"
#include "records/call_record.h"

namespace vox {

enum class KeypadEnd {
  BackToProgress,  // on with the call progress loop (its second's wait after tones sent)
  Restart,         // Esc in the box: hung up; the call is not logged
};

// The box opened by digit, and the digits typed in it handed to the call's
// session, which has them sent.
KeypadEnd SendKeypadTones(DialContext& ctx, CallState& call, CallRecord& record, char digit);

}  // namespace vox
