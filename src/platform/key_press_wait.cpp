#include "platform/key_press_wait.h"

#include <optional>

namespace vox {

void WaitForKeyPress(Devices& devices) {
  devices.keyboard.FlushKeys();
  for (;;) {
    std::optional<KeyEvent> key = devices.keyboard.ReadKey();
    if (key && !key->IsMouse()) return;
    if (!key) devices.waiter.Wait(std::nullopt);
  }
}

}  // namespace vox
