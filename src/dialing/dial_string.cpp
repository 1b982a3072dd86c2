#include "dialing/dial_string.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "dialing/line_command.h"
#include "lines/hayes/hayes_line.h"

namespace vox {

int SendDialString(DialContext& ctx, const std::string& text, std::string* firstAnswer,
                   std::optional<WaitEnd>* cutShort) {
  std::string answer, chunk;
  HayesLine line(ctx.Link(), {answer, chunk}, ctx.settings, ctx.hangUpSuppressed);
  const LineEvent outcome = CarryLineCommand(ctx, line, {LineCommandKind::Dial, text});
  if (firstAnswer) *firstAnswer = answer;
  if (outcome.kind == LineEventKind::Cancelled) {
    if (cutShort)
      *cutShort = outcome.cancelledTo == CancelledTo::Talk ? WaitEnd::Enter : WaitEnd::Esc;
    return 0;  // the user's word: nothing left to wait for
  }
  if (outcome.kind != LineEventKind::Dialled)
    throw RuntimeFailure("the modem went away while it dialled", FailureKind::Lost);
  // A result of a split dial's first part is read after the shortest wait.
  const int64_t seconds = outcome.dialTime.count();
  if (seconds <= 1) return 0;
  return static_cast<int>(std::min<int64_t>(seconds, std::numeric_limits<int>::max()));
}

}  // namespace vox
