// SendHangUp: the user's hang-up command, line by line.
#include <algorithm>

#include "dialing/modem_control.h"

namespace vox {

namespace {

constexpr std::string_view kLineBreak = "^M";

}  // namespace

void SendHangUp(DialContext& ctx) {
  std::string command = ctx.settings.hangUpCommand;
  for (;;) {
    size_t brk = command.find(kLineBreak);
    // A "^M" that ends the command is no separator: it is sent as it stands.
    if (brk == std::string::npos || brk + kLineBreak.size() >= command.size()) break;
    ctx.Link().WriteModemLine(command.substr(0, brk));
    command.erase(0, brk + kLineBreak.size());  // leading blanks stay
    WaitSeconds(ctx, 1);
    if (ctx.cancelFlag) return;
  }
  // Only the last command line has its "~" turned into pauses.
  std::replace(command.begin(), command.end(), '~', ',');
  ctx.Link().WriteModemLine(command);
  WaitSeconds(ctx, 1);
}

}  // namespace vox
