#pragma once
// Touch tones from the keyboard during a call: with keypad tones on, a digit
// key on the call progress screen opens a box for digits that the modem,
// still in command mode after its dial command, sends as tones (to answer a
// voice menu, say). The first tones mark the call as started, so that the
// call timer counts from them.

#include "dialing/call_state.h"
#include "dialing/dial_context.h"
#include "records/call_record.h"

namespace vox {

enum class KeypadEnd {
  BackToProgress,  // to the top of the call progress screen
  Restart,         // Esc in the box: hung up; the call is not logged
  EndCall,         // Esc in the wait after the tones: the started call ends, with its log
};

// The box opened by digit, the digits typed in it sent, and the second's
// wait after them.
KeypadEnd SendKeypadTones(DialContext& ctx, CallState& call, CallRecord& record, char digit);

}  // namespace vox
