#pragma once
// What the dialing operations work with: the screen and devices, the
// settings, the open modem link and the kind of serial line. One
// context lives for one step of a call attempt. Waits say what ended them
// (modem_control.h's WaitEnd); no flag outlives a wait.

#include <string>
#include <vector>

#include "core/failure.h"
#include "lines/serial/modem_link.h"
#include "screen/screen_kit.h"
#include "settings/settings.h"

namespace vox {

struct DialContext {
  ScreenKit& kit;
  const Settings& settings;
  bool hangUpSuppressed = false;  // "/H": no hang-up command before dialing
  // The open link, owned by the call in progress (CallState::link); closing
  // it is destroying it.
  ModemLink* link = nullptr;
  // The serial port holds a phone (on its AT port), not a landline modem.
  bool serialPhone = false;
  // Where the words of the window that ends the program go (the program's
  // problem lines), so that they are still told once the screen is gone.
  std::vector<std::string>* problemLines = nullptr;
  // The modem's latest refusal of a command, as it wrote it ("ERROR",
  // "+CME ERROR: 3"), and the window text telling the user about it.
  int tryCounter = 0;  // the dial's "Try #", for the try label once the line dials
  std::string modemAnswer = "";
  std::string refusal = "";

  Devices& devices() { return kit.devices(); }
  // The open link; a dialing step run without one is a fault reported as a
  // run-time failure rather than a crash.
  ModemLink& Link() {
    if (!link) throw RuntimeFailure("the modem link is not open");
    return *link;
  }
};

}  // namespace vox
