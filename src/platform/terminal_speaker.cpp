/*
 * Sounds the bell through curses, which flashes the screen where it cannot.
 */
#include "platform/terminal_speaker.h"

#include "platform/curses_api.h"

namespace vox {

void TerminalSpeaker::Beep() { beep(); }

}  // namespace vox
