// The floor: the least an ncurses program can do on this screen. A list of
// 24 rows in colour with a highlight bar, a status row naming the bar's row,
// Down and Up to move the bar, q to end. It sleeps in getch between keys.
// Built only for the benchmark, as the figure every other program is held to.

#include <curses.h>

#include <clocale>

namespace {

constexpr int kListRows = 24;
constexpr short kListPair = 1;
constexpr short kBarPair = 2;
constexpr short kStatusPair = 3;

void DrawRow(int row, bool bar) {
  attrset(COLOR_PAIR(bar ? kBarPair : kListPair));
  mvprintw(row, 0, " Entry %-3d  555-%04d  a note about this entry%*s", row + 1, row * 7, 80 - 48,
           "");
}

void DrawStatus(int bar) {
  attrset(COLOR_PAIR(kStatusPair));
  mvprintw(kListRows, 0, " Row %-3d%*s", bar + 1, 80 - 9, "");
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  curs_set(0);
  start_color();
  init_pair(kListPair, COLOR_WHITE, COLOR_BLUE);
  init_pair(kBarPair, COLOR_BLACK, COLOR_WHITE);
  init_pair(kStatusPair, COLOR_YELLOW, COLOR_RED);
  int bar = 0;
  for (int row = 0; row < kListRows; ++row) DrawRow(row, row == bar);
  DrawStatus(bar);
  refresh();
  for (int key = getch(); key != 'q'; key = getch()) {
    int next = bar;
    if (key == KEY_DOWN && bar + 1 < kListRows) next = bar + 1;
    if (key == KEY_UP && bar > 0) next = bar - 1;
    if (next == bar) continue;
    DrawRow(bar, false);
    DrawRow(next, true);
    bar = next;
    DrawStatus(bar);
    refresh();
  }
  endwin();
  return 0;
}
