#pragma once
// The last message of a program started from the desktop's menu: its
// terminal window closes when the program ends, so the message stays until
// the user has read it and pressed a key.

#include <string_view>

namespace vox {

// Writes prompt on standard error and waits for one key on the terminal
// (keys typed before it do not count). Returns at once when standard input
// is no terminal, or when the terminal goes away.
void WaitForClosingKey(std::string_view prompt);

}  // namespace vox
