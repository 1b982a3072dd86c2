#include "screen/key_wait.h"

#include <optional>

namespace vox {

KeyEvent WaitForKey(Devices& devices, const KeyWaitOptions& options) {
  if (options.dropTypedAhead) devices.keyboard.FlushKeys();
  // When the clock's second next changes; a wake before it (a click passed
  // over, a key) has nothing new to show.
  std::optional<int64_t> nextSecondMs;
  for (;;) {
    if (options.eachSecond && (!nextSecondMs || devices.clock.NowMs() >= *nextSecondMs)) {
      options.eachSecond();
      nextSecondMs = devices.clock.NextTickMs();
    }
    const std::optional<KeyEvent> key = devices.keyboard.ReadKey();
    if (key && (options.clickAnswers || !key->IsMouse())) return *key;
    if (key) continue;  // a click passed over
    devices.waiter.Wait(options.eachSecond ? std::optional<int64_t>(devices.clock.NextTickMs())
                                           : std::nullopt);
  }
}

}  // namespace vox
