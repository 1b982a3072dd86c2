/*
 * Finds the window's real size and holds curses to a clamped one, through the environment before
 * it starts and also by resizeterm afterwards.
 */
#include "platform/terminal/window_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/terminal/curses_api.h"
#include "platform/terminal/text_screen.h"

namespace vox {

WindowSize TerminalWindowSize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    return {size.ws_row, size.ws_col};
  // Stays 0 x 0 when curses has not started.
  WindowSize curses;
  if (stdscr) getmaxyx(stdscr, curses.rows, curses.cols);
  return curses;
}

// A window of 60 rows gives 25, one of 0 rows gives 1.
WindowSize CursesSizeFor(WindowSize real) { return {std::clamp(real.rows, 1, kScreenRows), 1}; }

void PinCursesSize(WindowSize real, bool started) {
  const WindowSize pinned = CursesSizeFor(real);
  ::setenv("LINES", std::to_string(pinned.rows).c_str(), 1);
  ::setenv("COLUMNS", std::to_string(pinned.cols).c_str(), 1);
  if (started && is_term_resized(pinned.rows, pinned.cols)) resizeterm(pinned.rows, pinned.cols);
}

void UnpinCursesSize() {
  ::unsetenv("LINES");
  ::unsetenv("COLUMNS");
}

}  // namespace vox
