#pragma once
// The wait of a "press any key" prompt that a mouse click does not answer.

#include "platform/devices.h"

namespace vox {

// Drops the keys typed before the prompt, so that it is not passed unseen,
// then sleeps until a key comes; clicks are read and passed over.
void WaitForKeyPress(Devices& devices);

}  // namespace vox
