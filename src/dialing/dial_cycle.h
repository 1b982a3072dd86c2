#pragma once
// One dial of the call's number: the modem prepared, the numbers to ignore
// taken out, the dial command written and its time waited out. Every redial
// of the same number runs it again over the open link.

#include "dialing/call_state.h"
#include "dialing/dial_context.h"
#include "records/call_record.h"

namespace vox {

enum class DialCycleResult {
  Dialled,    // on to the call progress
  ToRestart,  // Esc while the modem hung up or took its registers, or in the dial wait
  ToList,     // Esc while the modem took its initialisation string
  Refused,    // the modem refused the hang-up command or the initialisation string: ctx.refusal
  Taken,      // Enter while the modem dialled the first part of a split call: the user talks
};

// What the modem answered while the dial command was written (a calling-card
// call's first part) is the start of the call's response text.
DialCycleResult DialCycle(DialContext& ctx, CallState& state, CallRecord& call, int tryCounter);

}  // namespace vox
