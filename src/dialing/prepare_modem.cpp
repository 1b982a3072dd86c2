// PrepareModem: hang-up, register line and initialisation string before
// every dial command.
#include <algorithm>
#include <string>

#include "dialing/modem_control.h"
#include "dialing/status_row.h"

namespace vox {

namespace {

constexpr std::string_view kLineBreak = "^M";
constexpr double kSlowSpeed = 2400;  // at or below it the modem is given 2 seconds

std::string WithoutLeadingBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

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
  for (;;) {
    size_t brk = init.find(kLineBreak);
    // A "^M" in the first two characters splits nothing: it cannot end a command.
    if (brk == std::string::npos || brk < 2) break;
    ctx.Link().WriteModemLine(init.substr(0, brk));
    init = WithoutLeadingBlanks(init.substr(brk + kLineBreak.size()));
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
