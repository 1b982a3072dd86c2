#include "dialing/dial_cycle.h"

#include "dialing/call_progress.h"
#include "dialing/call_result.h"
#include "dialing/call_window.h"
#include "dialing/dial_string.h"
#include "dialing/modem_control.h"
#include "dialing/phone_call.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr int kDialingWidth = 43;

}  // namespace

DialCycleResult DialCycle(DialContext& ctx, CallState& state, CallRecord& call, int tryCounter) {
  switch (PrepareModem(ctx)) {
    case PrepareResult::CancelledToRestart: return DialCycleResult::ToRestart;
    case PrepareResult::CancelledToList: return DialCycleResult::ToList;
    case PrepareResult::Refused: return DialCycleResult::Refused;
    case PrepareResult::Done: break;
  }
  ShowTryLabel(ctx.kit.screen(), tryCounter, false);  // digits as they are from the dial on
  ShowStatusText(ctx.kit.screen(), {.blankedCols = kDialingWidth, .textCol = 2}, "Dialing...");
  call.number = RemoveIgnoredFromCall(call.number, ctx.settings.ignoreNumbers, call.cardUsed);
  if (ctx.phoneMode) {
    // A phone answers the dial at once and tells the call's state when asked:
    // there is no dial time to wait out.
    switch (DialByPhone(ctx, state, call.number)) {
      case PhoneDialResult::Dialled: return DialCycleResult::Dialled;
      case PhoneDialResult::Refused: return DialCycleResult::Refused;
      case PhoneDialResult::Cancelled:
        EndAttempt(ctx, state);  // as Esc on the progress screen: AT+CHUP, then the restart path
        return DialCycleResult::ToRestart;
    }
  }
  std::string firstAnswer;
  const int dialWait = SendDialString(ctx, call.number, &firstAnswer);
  AppendResponse(state.modemResponse, firstAnswer);
  state.lastChunk = firstAnswer;
  // Esc or Enter in the wait for the modem between the parts of a split call.
  if (ctx.cancelFlag) return DialCycleResult::ToRestart;
  if (ctx.enterFlag) return DialCycleResult::Taken;
  // Enter only ends the wait early; Esc leaves at once, without a hang-up
  // command: closing the port drops DTR.
  WaitSeconds(ctx, dialWait);
  return ctx.cancelFlag ? DialCycleResult::ToRestart : DialCycleResult::Dialled;
}

}  // namespace vox
