// PollKey and WaitSeconds, the look at the keyboard and the whole-second wait
// behind every dialing screen.
#include <algorithm>

#include "dialing/modem_control.h"
#include "records/status_line.h"

namespace vox {

std::optional<WaitEnd> PollKey(DialContext& ctx) {
  std::optional<KeyEvent> key = ctx.devices().keyboard.ReadKey();
  if (key && key->IsPlain(ascii::kEsc)) return WaitEnd::Esc;
  if (key && key->IsPlain(ascii::kEnter)) return WaitEnd::Enter;
  return std::nullopt;
}

namespace {

// Until the deadline, Esc (or Enter, when enterEnds) ending it early.
WaitEnd WaitUntil(DialContext& ctx, int64_t deadline, bool enterEnds) {
  Devices& devices = ctx.devices();
  for (;;) {
    ShowStatusClock(devices.screen, devices.clock);
    const std::optional<WaitEnd> key = PollKey(ctx);
    if (key == WaitEnd::Esc || (enterEnds && key == WaitEnd::Enter)) return *key;
    // The port is looked at without reading it: modem data must wait for
    // the loop that reads, but a line gone is noticed in every wait.
    if (ctx.link) ctx.link->CheckLine();
    if (devices.clock.NowMs() >= deadline) return WaitEnd::Elapsed;
    devices.waiter.Wait(std::min(deadline, devices.clock.NextTickMs()));
  }
}

}  // namespace

WaitEnd WaitSeconds(DialContext& ctx, int seconds) {
  // Measured on the monotonic clock: a wait never ends early, also not when
  // the time of day passes midnight.
  return WaitUntil(ctx, ctx.devices().clock.NowMs() + std::max(seconds, 1) * int64_t{1000}, true);
}

}  // namespace vox
