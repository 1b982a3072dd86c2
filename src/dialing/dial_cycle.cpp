#include "dialing/dial_cycle.h"

#include "dialing/call_window.h"
#include "dialing/dial_string.h"
#include "dialing/modem_control.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr int kDialingWidth = 43;

}  // namespace

DialCycleResult DialCycle(DialContext& ctx, CallRecord& call, double tryCounter) {
  switch (PrepareModem(ctx)) {
    case PrepareResult::CancelledToRestart: return DialCycleResult::ToRestart;
    case PrepareResult::CancelledToList: return DialCycleResult::ToList;
    case PrepareResult::Done: break;
  }
  ShowTryLabel(ctx.kit.screen(), tryCounter, false);  // digits as they are from the dial on
  ShowStatusText(ctx.kit.screen(), kDialingWidth, 2, "Dialing...");
  call.number = RemoveIgnored(call.number, ctx.settings.ignoreNumbers);
  const int dialWait = SendDialString(ctx, call.number);
  // Enter only ends the wait early; Esc leaves at once, without a hang-up
  // command: closing the port drops DTR.
  WaitSeconds(ctx, dialWait);
  return ctx.cancelFlag ? DialCycleResult::ToRestart : DialCycleResult::Dialled;
}

}  // namespace vox
