#pragma once
// The wait behind "Press a key." on the program's messages.

#include "platform/devices.h"

namespace vox {

// Drops the keys typed before the message appeared, so that it is not
// dismissed unseen, then sleeps until a key (or a click) comes.
void WaitForAnyKey(Devices& devices);

}  // namespace vox
