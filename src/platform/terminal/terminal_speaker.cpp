/*
 * Sounds the bell through curses, which flashes the screen where it cannot.
 */
#include "platform/terminal/terminal_speaker.h"

#include "platform/terminal/curses_api.h"

namespace vox {

void TerminalSpeaker::Beep() { beep(); }

}  // namespace vox
