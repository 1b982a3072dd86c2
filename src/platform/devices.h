#pragma once
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/pointer.h"
#include "platform/program_runner.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"
#include "platform/waiter.h"

namespace vox {

// The machine as the program uses it. The real program binds these to the
// terminal and the system clock; tests bind them to fakes.
struct Devices {
  TextScreen& screen;
  Keyboard& keyboard;
  Clock& clock;
  Waiter& waiter;
  Speaker& speaker;
  Pointer& pointer;
  ProgramRunner& programs;  // other programs run on the terminal (the log viewer)
};

}  // namespace vox
