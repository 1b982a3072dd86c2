// SendHangUp: the user's hang-up command, line by line.
#include <algorithm>

#include "core/text.h"
#include "dialing/modem_control.h"

namespace vox {

HangUpSent SendHangUp(DialContext& ctx) {
  std::string command = ctx.settings.hangUpCommand;
  // A "^M" that ends the command is no separator: it is sent as it stands.
  while (auto split = SplitAtCommandBreak(command, 0, true)) {
    if (!WriteCommandLine(ctx, split->line)) return {split->line, true};
    command = split->rest;  // leading blanks stay
    if (WaitSeconds(ctx, 1) == WaitEnd::Esc) return {split->line, true};
  }
  // Only the last command line has its "~" turned into pauses.
  std::replace(command.begin(), command.end(), '~', ',');
  if (!WriteCommandLine(ctx, command)) return {command, true};
  return {command, WaitSeconds(ctx, 1) == WaitEnd::Esc};
}

}  // namespace vox
