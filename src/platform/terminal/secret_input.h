#pragma once
// A secret (a password) typed on the user's terminal without being shown:
// read from /dev/tty, never from standard input, so that it cannot come
// from a file or a pipe by mistake, and never echoed.

#include <optional>
#include <string>

namespace vox {

// Shows prompt on the terminal, reads one line with echo off and gives it
// back (without its line end); the terminal's modes are put back, also when
// a signal (Ctrl-C, a hang-up) ends the program meanwhile. Nothing when the
// program has no terminal or the input ends before a line.
std::optional<std::string> AskSecretOnTerminal(const std::string& prompt);

}  // namespace vox
