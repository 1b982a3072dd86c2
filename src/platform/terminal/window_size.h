#pragma once
// The size of the user's terminal window, and the size curses is told it
// has. The display composes and places the 80 x 25 screen itself and
// curses never draws a cell, so curses is given a window of one column:
// its three copies of the window (about 56 KB each at 80 x 25 in wide
// cells, hundreds of megabytes for a window of thousands of rows and
// columns, not given back after it shrinks) take a few hundred bytes, and
// its sizes, which end at 32767, never overflow. Its rows stay the
// window's, up to the screen's: curses leaves the cursor on its last row
// when the program ends.

namespace vox {

struct WindowSize {
  int rows = 0;
  int cols = 0;
  bool operator==(const WindowSize&) const = default;
};

// The largest window the screen is placed in; a larger one is told so, as
// a too small one is.
inline constexpr int kLargestWindowSide = 32767;

// The window's size as the terminal says (TIOCGWINSZ on standard output);
// curses' own where the terminal cannot say.
WindowSize TerminalWindowSize();

// What curses is given for a window of real's size: its rows, no more than
// the screen's, and one column.
WindowSize CursesSizeFor(WindowSize real);

// Tells curses the size for the window it now has: before curses starts
// (through LINES and COLUMNS, which it reads at start and at each size
// change) and, once started, at once.
void PinCursesSize(WindowSize real, bool started);
// LINES and COLUMNS go, so a program run meanwhile sees the real size.
void UnpinCursesSize();

}  // namespace vox
