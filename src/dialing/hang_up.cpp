// SendHangUp: the user's hang-up command, line by line, on the screen's time.
#include "dialing/line_command.h"
#include "dialing/modem_control.h"
#include "lines/hayes/hayes_line.h"

namespace vox {

HangUpSent SendHangUp(DialContext& ctx) {
  HayesLine line(ctx.Link(), ctx.settings, ctx.hangUpSuppressed);
  const LineEvent outcome = CarryLineCommand(ctx, line, {LineCommandKind::HangUp, ""});
  return {.escaped = outcome.kind == LineEventKind::Cancelled};
}

}  // namespace vox
