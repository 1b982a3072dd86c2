#include "screen/key_wait.h"

#include <optional>

namespace vox {

KeyEvent WaitForKey(Devices& devices, const KeyWaitOptions& options) {
  if (options.dropTypedAhead) devices.keyboard.FlushKeys();
  for (;;) {
    if (options.eachSecond) options.eachSecond();
    const std::optional<KeyEvent> key = devices.keyboard.ReadKey();
    if (key && (options.clickAnswers || !key->IsMouse())) return *key;
    if (key) continue;  // a click passed over
    devices.waiter.Wait(options.eachSecond ? std::optional<int64_t>(devices.clock.NextTickMs())
                                           : std::nullopt);
  }
}

}  // namespace vox
