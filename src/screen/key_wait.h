#pragma once
// The wait behind every "Press a key" of the program's messages and prompts.

#include <functional>

#include "platform/devices.h"

namespace vox {

struct KeyWaitOptions {
  // Drops the keys typed before the message appeared, so that it is not
  // passed unseen.
  bool dropTypedAhead = true;
  // Whether a mouse click answers too; if not, clicks are read and passed over.
  bool clickAnswers = true;
  // Called at once and then once a clock second, when the second has
  // changed (the wait then wakes each second), to keep the status-row clock
  // current. Without it the wait sleeps until input.
  std::function<void()> eachSecond{};
};

// Sleeps until a key comes and hands it back.
KeyEvent WaitForKey(Devices& devices, const KeyWaitOptions& options = {});

}  // namespace vox
