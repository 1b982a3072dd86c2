/*
 * Runs one dial from preparing the line to its result: the number is stripped and dialled only
 * when preparation ends in Done, and the other outcomes go back to the caller.
 */
#include "dialing/dial_cycle.h"

#include "calls/number_composition.h"
#include "dialing/call_progress.h"
#include "dialing/call_window.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr int kDialingWidth = 43;

}  // namespace

DialCycleResult DialCycle(DialContext& ctx, CallState& state, CallRecord& call, int tryCounter) {
  switch (ctx.steps->Prepare(ctx)) {
    case PrepareResult::CancelledToRestart: return DialCycleResult::ToRestart;
    case PrepareResult::CancelledToList: return DialCycleResult::ToList;
    case PrepareResult::Refused: return DialCycleResult::Refused;
    case PrepareResult::Done: break;
  }
  ShowTryLabel(ctx.kit.screen(), tryCounter, false);  // digits as they are from the dial on
  ShowStatusText(ctx.kit.screen(), {.blankedCols = kDialingWidth, .textCol = 2}, "Dialing...");
  // The stripped number replaces the one in the record, so whatever reads the record afterwards
  // sees what was dialled.
  call.number = RemoveIgnoredFromCall(call.number, ctx.settings.ignoreNumbers, call.cardUsed);
  const DialCycleResult result = ctx.steps->Dial(ctx, state, call.number);
  // A cancelled dial alone passes through the menu return below.
  if (result != DialCycleResult::Cancelled) return result;
  ReturnToTheMenu(ctx, state);
  return DialCycleResult::ToRestart;
}

}  // namespace vox
