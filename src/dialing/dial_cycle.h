#pragma once
// One dial of the call's number: the modem prepared, the numbers to ignore
// taken out, the dial command written and its time waited out. Every redial
// of the same number runs it again over the open link.

#include "dialing/call_state.h"
#include "dialing/dial_context.h"
#include "dialing/line_steps.h"
#include "records/call_record.h"

namespace vox {

// What the modem answered while the dial command was written (a calling-card
// call's first part) is the start of the call's response text.
DialCycleResult DialCycle(DialContext& ctx, CallState& state, CallRecord& call, int tryCounter);

}  // namespace vox
