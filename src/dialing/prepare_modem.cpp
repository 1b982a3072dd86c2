// PrepareModem: the modem's preparation before every dial command, on the
// screen's time.
#include <string>

#include "dialing/line_command.h"
#include "dialing/modem_control.h"
#include "lines/hayes/hayes_line.h"

namespace vox {

namespace {

PrepareResult PreparedBy(DialContext& ctx, const LineEvent& outcome) {
  switch (outcome.kind) {
    case LineEventKind::Prepared: return PrepareResult::Done;
    case LineEventKind::Cancelled:
      return outcome.cancelledTo == CancelledTo::List ? PrepareResult::CancelledToList
                                                      : PrepareResult::CancelledToRestart;
    case LineEventKind::Refused:
      ctx.modemAnswer = outcome.words;
      ctx.refusal = outcome.explanation;
      return PrepareResult::Refused;
    case LineEventKind::NotResponding:
      ShowModemNotResponding(ctx.kit, ctx.problemLines);
      // The link and every other open file close as their owners unwind.
      throw EndOfRun{};
    default: break;
  }
  throw RuntimeFailure("the line went away: " + outcome.words, FailureKind::Lost);
}

}  // namespace

PrepareResult PrepareModem(DialContext& ctx) {
  HayesLine line(ctx.Link(), ctx.settings, ctx.hangUpSuppressed);
  return PreparedBy(ctx, CarryLineCommand(ctx, line, {LineCommandKind::Prepare, ""}));
}

}  // namespace vox
