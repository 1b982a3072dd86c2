/*
 * Sleeps without a time limit, and rereads after each wake because a wake may bring no key.
 */
#include "shell/wait_for_any_key.h"

namespace vox {

void WaitForAnyKey(Devices& devices) {
  devices.keyboard.FlushKeys();
  while (!devices.keyboard.ReadKey()) devices.waiter.Wait(std::nullopt);
}

}  // namespace vox
