// PrepareModem: hang-up, register line and initialisation string before
// every dial command.
#include <algorithm>
#include <string>

#include "core/text.h"
#include "dialing/modem_control.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr double kSlowSpeed = 2400;  // at or below it the modem is given 2 seconds

// S8: the length of a "," pause in seconds; S11: the touch-tone length, long
// when the user sends keypad tones.
std::string RegisterLine(const Settings& settings) {
  return "AT S8=" + WithoutLeadingBlanks(settings.tildeDelay) +
         (settings.options.keypadTones ? " S11=255" : " S11=100");
}

// False when Esc cancelled one of its waits.
bool SendInitString(DialContext& ctx) {
  std::string init = ctx.settings.initString;
  std::replace(init.begin(), init.end(), '~', ',');
  // A "^M" in the first two characters splits nothing: it cannot end a command.
  while (auto split = SplitAtCommandBreak(init, 2, false)) {
    ctx.Link().WriteModemLine(split->line);
    init = WithoutLeadingBlanks(split->rest);
    if (AwaitOK(ctx) == AwaitResult::Cancelled) return false;
  }
  ctx.Link().WriteModemLine(init);
  WaitSeconds(ctx, NumberValue(ctx.settings.baudRate) <= kSlowSpeed ? 2 : 1);
  if (ctx.cancelFlag) return false;
  return AwaitOK(ctx) == AwaitResult::Done;
}

}  // namespace

PrepareResult PrepareModem(DialContext& ctx) {
  ShowStatusText(ctx.kit.screen(), kScreenCols, 2, "Preparing the modem...");
  if (!ctx.hangUpSuppressed) {
    SendHangUp(ctx);
    if (AwaitOK(ctx) == AwaitResult::Cancelled) return PrepareResult::CancelledToRestart;
  }
  ctx.Link().WriteModemLine(RegisterLine(ctx.settings));
  if (AwaitOK(ctx) == AwaitResult::Cancelled) return PrepareResult::CancelledToRestart;
  return SendInitString(ctx) ? PrepareResult::Done : PrepareResult::CancelledToList;
}

}  // namespace vox
