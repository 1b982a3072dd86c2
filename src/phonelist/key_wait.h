#pragma once
// The "Press a key to continue." pause of the list commands.

#include "screen/screen_kit.h"

namespace vox {

// Sleeps until any key (or click) comes, and drops it.
inline void WaitForAnyKey(ScreenKit& kit) {
  Devices& devices = kit.devices();
  while (!devices.keyboard.ReadKey()) devices.waiter.Wait(std::nullopt);
}

}  // namespace vox
