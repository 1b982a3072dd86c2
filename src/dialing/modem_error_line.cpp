// The error line shown when the modem link fails during a call attempt.
#include "dialing/modem_control.h"

#include <string>

#include "screen/background_pattern.h"
#include "screen/layout.h"
#include "screen/status_text.h"

namespace vox {

void ShowModemErrorLine(ScreenKit& kit, long portHolder) {
  Devices& devices = kit.devices();
  kit.Beep();
  PaintPattern(devices.screen, layout::kModemErrorRow);
  // A port another program holds is no silent modem: the user is to end
  // that program, not look at the modem.
  ShowStatusText(devices.screen, {},
                 portHolder > 0
                     ? " The port is in use by PID " + std::to_string(portHolder) +
                           ". Fix and press ENTER to restart program."
                     : std::string(" Modem doesn't respond to any commands. Fix and press "
                                   "ENTER to restart program."));
  // Only Enter goes on; no clock is shown, so the wait has no deadline.
  for (;;) {
    std::optional<KeyEvent> key = devices.keyboard.ReadKey();
    if (key && key->IsPlain(ascii::kEnter)) return;
    if (!key) devices.waiter.Wait(std::nullopt);
  }
}

}  // namespace vox
