// The error line shown when the modem link fails during a call attempt.
#include "dialing/modem_control.h"

#include <string>
#include <vector>

#include "screen/background_pattern.h"
#include "screen/layout.h"
#include "screen/status_text.h"

namespace vox {

void ShowModemErrorLine(ScreenKit& kit, const std::vector<std::string>& rows) {
  Devices& devices = kit.devices();
  kit.Beep();
  PaintPattern(devices.screen, layout::kModemErrorRow);
  // The last row on the status row, any others above it.
  int row = kStatusLine - static_cast<int>(rows.size()) + 1;
  for (const std::string& text : rows) {
    devices.screen.Fill({row, 1, kScreenCols, 1}, ' ', attr::kStatusRow);
    devices.screen.PutText(row, 1, text, attr::kStatusRow);
    ++row;
  }
  // Only Enter goes on; no clock is shown, so the wait has no deadline.
  for (;;) {
    std::optional<KeyEvent> key = devices.keyboard.ReadKey();
    if (key && key->IsPlain(ascii::kEnter)) return;
    if (!key) devices.waiter.Wait(std::nullopt);
  }
}

}  // namespace vox
