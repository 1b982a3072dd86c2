// The error line shown when the modem link fails during a call attempt.
#include "dialing/modem_control.h"
#include "screen/status_text.h"
#include "screen/background_pattern.h"

namespace vox {

void ShowModemErrorLine(ScreenKit& kit) {
  Devices& devices = kit.devices();
  kit.Beep();
  PaintPattern(devices.screen, 24, 1, kScreenCols, 1);
  ShowStatusText(devices.screen, kScreenCols, 1,
                 " Modem doesn't respond to any commands. Fix and press ENTER to restart program.");
  // Only Enter goes on; no clock is shown, so the wait has no deadline.
  for (;;) {
    std::optional<KeyEvent> key = devices.keyboard.ReadKey();
    if (key && key->IsPlain(ascii::kEnter)) return;
    if (!key) devices.waiter.Wait(std::nullopt);
  }
}

}  // namespace vox
