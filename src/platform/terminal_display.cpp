/*
 * Draws a TextScreen through curses and remembers what it last sent, so that the next Present
 * touches only the cells that differ. Present checks the window size first, returns early when the
 * version is unchanged, and otherwise draws cells, places the cursor and refreshes. Emptying the
 * remembered cells and cursor, as Invalidate and the too-small notice do, forces a full redraw.
 * The glyph table is built once, in the constructor, from the locale then in force, so the locale
 * must be set before that.
 */
#include "platform/terminal_display.h"

#include <climits>
#include <cwchar>
#include <utility>

#include "platform/cp437.h"
#include "platform/curses_api.h"
#include "platform/glyph_fallback.h"

namespace vox {

// The full sentence where it fits, a short one on very narrow terminals.
std::string TooSmallText(int cols, int rows) {
  std::string size = std::to_string(cols) + " x " + std::to_string(rows);
  std::string full = "Voxtrel needs a terminal of at least 80 x 25; this one is " + size + ".";
  // At 60 x 25 the sentence has 66 characters, more than 60, so the short one is used.
  if (static_cast<int>(full.size()) <= cols) return full;
  return "Voxtrel needs 80 x 25, not " + size + ".";
}

TerminalDisplay::TerminalDisplay(const ColourMap& colours) : colours_(colours) { ChooseGlyphs(); }

// A glyph is sent as Unicode when the locale can encode it as one column;
// anything else takes the fallback.
void TerminalDisplay::ChooseGlyphs() {
  for (int byte = 0; byte < 256; ++byte) {
    Glyph& glyph = glyphs_[byte];
    glyph.wide = static_cast<wchar_t>(Cp437Glyph(static_cast<uint8_t>(byte)));
    char encoded[MB_LEN_MAX];
    std::mbstate_t state{};
    bool encodable = std::wcrtomb(encoded, glyph.wide, &state) != static_cast<size_t>(-1);
    // The width test keeps out characters that would take two columns or none and shift the rest
    // of the row.
    glyph.useWide = encodable && wcwidth(glyph.wide) == 1;
    if (!glyph.useWide) {
      FallbackGlyph fallback = AsciiFallback(static_cast<uint8_t>(byte));
      glyph.narrow = fallback.ch;
      glyph.lineDrawing = fallback.lineDrawing;
    }
  }
}

void TerminalDisplay::Invalidate() {
  drawn_.reset();
  drawnCursor_.reset();
  tooSmallShown_.reset();
  werase(stdscr);
  // Makes the next wrefresh repaint the whole terminal, even where curses believes it is already
  // right.
  clearok(curscr, TRUE);
}

bool TerminalDisplay::ShowTooSmall(int rows, int cols) {
  if (rows >= kScreenRows && cols >= kScreenCols) {
    // Big enough again after a notice: its text has to be wiped before the screen returns.
    if (tooSmallShown_) Invalidate();
    return false;
  }
  // The notice for this very size already stands; a further size change writes it anew with the
  // new numbers.
  if (tooSmallShown_ == std::make_pair(rows, cols)) return true;
  drawn_.reset();
  drawnCursor_.reset();
  tooSmallShown_ = std::make_pair(rows, cols);
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  std::string text = TooSmallText(cols, rows);
  mvwaddnstr(stdscr, 0, 0, text.c_str(), cols);
  curs_set(0);
  wrefresh(stdscr);
  return true;
}

void TerminalDisplay::DrawCell(int row, int col, const Cell& cell) {
  const Glyph& glyph = glyphs_[cell.ch];
  CellLook look = colours_.Look(cell.attr);
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.blink) attrs |= A_BLINK;
  if (look.reverse) attrs |= A_REVERSE;
  // The bottom-right cell reports ERR (the cursor cannot move past it) but is
  // drawn all the same, so results are not checked.
  if (glyph.useWide) {
    wchar_t text[2] = {glyph.wide, L'\0'};
    cchar_t cc;
    setcchar(&cc, text, attrs, static_cast<short>(look.pair), nullptr);
    mvwadd_wch(stdscr, row, col, &cc);
  } else {
    chtype ch = glyph.lineDrawing ? NCURSES_ACS(glyph.narrow)
                                  : static_cast<chtype>(static_cast<unsigned char>(glyph.narrow));
    mvwaddch(stdscr, row, col, ch | attrs | COLOR_PAIR(look.pair));
  }
}

void TerminalDisplay::PlaceCursor(const CursorState& cursor) {
  bool visible = cursor.visible && cursor.row >= 1 && cursor.row <= kScreenRows &&
                 cursor.col >= 1 && cursor.col <= kScreenCols;
  curs_set(visible ? 1 : 0);
  if (visible) wmove(stdscr, cursor.row - 1, cursor.col - 1);
  drawnCursor_ = cursor;
}

void TerminalDisplay::Present(const TextScreen& screen) {
  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  if (ShowTooSmall(rows, cols)) return;
  // Cursor changes raise the version too, so an equal version covers both cells and cursor.
  if (drawn_ && drawnCursor_ && drawnVersion_ == screen.Version()) return;

  const TextScreen::Cells& cells = screen.AllCells();
  for (int i = 0; i < kScreenRows * kScreenCols; ++i) {
    if (drawn_ && (*drawn_)[i] == cells[i]) continue;
    DrawCell(i / kScreenCols, i % kScreenCols, cells[i]);
  }
  drawn_ = cells;
  drawnVersion_ = screen.Version();
  // Comes after the cells, because drawing them moves the curses cursor.
  PlaceCursor(screen.Cursor());
  wrefresh(stdscr);
}

}  // namespace vox
