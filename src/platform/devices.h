#pragma once
#include "platform/process/clock.h"
#include "platform/process/program_runner.h"
#include "platform/process/waiter.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/pointer.h"
#include "platform/terminal/speaker.h"
#include "platform/terminal/text_screen.h"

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
