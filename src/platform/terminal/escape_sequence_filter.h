#pragma once
// The part of reading keys that needs no terminal: dropping the rest of an
// escape sequence the terminal description does not know, so that it is
// not read as an Esc (which would cancel the screen that is up) followed by
// letters.

#include <cwchar>
#include <functional>

namespace vox {

// One input as curses' get_wch delivers it.
struct TerminalInput {
  bool functionKey = false;  // get_wch said KEY_CODE_YES
  wint_t code = 0;
};

// Reads inputs until read says there is none now (false) and hands every
// one that is not part of an unknown escape sequence to take. An Esc with
// "[" right behind it starts a control sequence, dropped up to its final
// byte; with "O" behind it, one more character ends it. A function key
// inside such a sequence is kept. An Esc the user typed has nothing behind
// it in the same burst and is kept.
void FilterEscapeSequences(const std::function<bool(TerminalInput&)>& read,
                           const std::function<void(const TerminalInput&)>& take);

}  // namespace vox
