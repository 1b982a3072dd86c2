// PollKey and WaitSeconds, the look at the keyboard and the whole-second wait
// behind every dialing screen.
#include <algorithm>

#include "dialing/modem_control.h"
#include "records/status_line.h"

namespace vox {

void PollKey(DialContext& ctx) {
  std::optional<KeyEvent> key = ctx.devices().keyboard.ReadKey();
  ctx.cancelFlag = key && key->IsPlain(ascii::kEsc);
  ctx.enterFlag = key && key->IsPlain(ascii::kEnter);
}

void WaitSeconds(DialContext& ctx, int seconds) {
  Devices& devices = ctx.devices();
  // Measured on the monotonic clock: a wait never ends early, also not when
  // the time of day passes midnight.
  int64_t deadline = devices.clock.NowMs() + std::max(seconds, 1) * int64_t{1000};
  for (;;) {
    ShowStatusClock(devices.screen, devices.clock);
    PollKey(ctx);
    if (ctx.cancelFlag || ctx.enterFlag) return;
    if (devices.clock.NowMs() >= deadline) return;
    devices.waiter.Wait(std::min(deadline, devices.clock.NextTickMs()));
  }
}

}  // namespace vox
