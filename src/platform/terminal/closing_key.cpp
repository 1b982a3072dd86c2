/*
 * Shows a prompt, then switches the terminal out of line mode to take a single key, and puts the
 * saved settings back.
 */
#include "platform/terminal/closing_key.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace vox {

void WaitForClosingKey(std::string_view prompt) {
  if (!::isatty(STDIN_FILENO)) return;
  ssize_t ignored = ::write(STDERR_FILENO, prompt.data(), prompt.size());
  (void)ignored;
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios oneKey = saved;
  oneKey.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  oneKey.c_cc[VMIN] = 1;
  oneKey.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &oneKey);  // flushes what was typed before
  char key;
  // Only an interrupted read is repeated; end of input returns 0 and ends the wait.
  while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace vox
