#pragma once
// Turns what curses' get_wch delivers into the PC's key events.

#include <optional>
#include <span>

#include "platform/terminal/key_event.h"

namespace vox {

// code: the value get_wch stored; functionKey: get_wch returned KEY_CODE_YES.
// Keys the program has no use for (and characters without a code page 437
// byte) give nullopt. Mouse and resize codes are handled by the caller.
std::optional<KeyEvent> MapTerminalKey(int code, bool functionKey);

// What the numeric keypad sends in application mode, which curses' keypad
// mode switches on, and the character each key stands for. Many terminal
// descriptions leave these out, and curses would then hand over an Esc
// followed by two letters.
struct KeypadSequence {
  const char* sequence;
  char character;
};
std::span<const KeypadSequence> KeypadSequences();

}  // namespace vox
