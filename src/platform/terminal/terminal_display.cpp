#include "platform/terminal/terminal_display.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>
#include <utility>

#include "platform/terminal/curses_api.h"
#include "platform/terminal/glyph_fallback.h"
#include "platform/terminal/window_size.h"
#include "platform/text/charset_conversion.h"
#include "platform/text/cp437.h"

namespace vox {

namespace {

// Cells left unchanged between two changed ones on a row are sent again
// rather than jumped over when they are this few: a cursor move costs more.
constexpr int kLongestGapSentAgain = 3;
constexpr uint8_t kGreyOnBlack = 0x07;
constexpr wchar_t kFullBlock = 0x2588;

// The full block and the half blocks.
bool IsBlock(uint8_t ch) { return ch >= 0xDB && ch <= 0xDF; }

// Code page 437 bytes drawn as an empty cell: NUL, space, no-break space.
bool IsBlank(uint8_t ch) { return ch == 0x00 || ch == ' ' || ch == 0xFF; }

// All of bytes, also when the terminal was left non-blocking by another
// program and takes them a part at a time.
void WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      ::poll(&out, 1, -1);
      continue;
    }
    if (put <= 0) return;  // the terminal is gone: nothing to show it on
    done += static_cast<size_t>(put);
  }
}

}  // namespace

// The full sentence where it fits, a short one on very narrow terminals.
std::string TooSmallText(int cols, int rows) {
  std::string size = std::to_string(cols) + " x " + std::to_string(rows);
  if (PlaceScreen(rows, cols).TooLarge()) {
    const std::string largest =
        std::to_string(kLargestWindowSide) + " x " + std::to_string(kLargestWindowSide);
    return "Voxtrel needs a terminal of at most " + largest + "; this one is " + size + ".";
  }
  std::string full = "Voxtrel needs a terminal of at least 80 x 25; this one is " + size + ".";
  if (static_cast<int>(full.size()) <= cols) return full;
  return "Voxtrel needs 80 x 25, not " + size + ".";
}

TerminalDisplay::TerminalDisplay(const ColourMap& colours, bool repeatsAnyGlyph)
    : colours_(colours), repeatsAnyGlyph_(repeatsAnyGlyph) {
  pairColours_.fill({-1, -1});
  if (colours_.HasColour()) {
    pairColours_[0] = {COLOR_WHITE, COLOR_BLACK};  // the fixed pair 0
    for (const PairDefinition& p : colours_.Pairs())
      if (p.pair >= 0 && p.pair < static_cast<int>(pairColours_.size()))
        pairColours_[p.pair] = {p.fg, p.bg};
  }
  ChooseGlyphs();
  Invalidate();  // curses sends what it has queued (the alternate screen) first
}

// A glyph is sent in the locale's character set (through iconv) when the set
// has it as one column; anything else takes the fallback: the terminal's
// line-drawing set where it has the character, else an ASCII look-alike. A
// block the set lacks is a blank in reverse video, which keeps the logo's
// letters whole where line drawing has no block (an ISO-8859-1 xterm).
void TerminalDisplay::ChooseGlyphs() {
  const std::string charset = LocaleCharset();
  for (int byte = 0; byte < 256; ++byte) {
    Glyph& glyph = glyphs_[byte];
    const auto cp437 = static_cast<uint8_t>(byte);
    const auto wide = static_cast<wchar_t>(Cp437Glyph(cp437));
    const std::string utf8 = Cp437ToUtf8(std::string(1, static_cast<char>(cp437)));
    if (std::optional<std::string> encoded = EncodeExactly(utf8, charset);
        encoded && !encoded->empty() && wcwidth(wide) == 1) {
      glyph.bytes = *encoded;
      glyph.fillsCell = wide == kFullBlock;
      continue;
    }
    if (IsBlock(cp437)) {
      glyph.bytes = " ";
      glyph.inverse = true;
      continue;
    }
    FallbackGlyph fallback = AsciiFallback(cp437);
    glyph.bytes.assign(1, fallback.ch);
    if (!fallback.lineDrawing) continue;
    chtype mapped = NCURSES_ACS(fallback.ch);
    glyph.bytes.assign(1, static_cast<char>(mapped & A_CHARTEXT));
    glyph.lineDrawing = (mapped & A_ALTCHARSET) != 0;
  }
}

// curses clears the terminal now, so that its own screen (blank) and the
// terminal agree and it has nothing left to repaint; then all is sent anew.
void TerminalDisplay::Invalidate() {
  Release();
  Forget();
  werase(stdscr);
  clearok(curscr, TRUE);
  wrefresh(stdscr);
  cleared_ = true;
  const auto [rows, cols] = TerminalWindowSize();
  WriteAll(sequences_.WholeScrollRegion(rows));
  const ScreenPlacement placement = PlaceScreen(rows, cols);
  // curses clears in grey on black (pair 0). Where the screen covers the
  // whole window that is what the terminal shows, when it clears in the
  // colour set; beside a smaller screen the window is cleared again in the
  // terminal's own colours, and the screen's cells are all sent.
  const bool ownColours = !placement.HoldsLastCell();
  if (ownColours) ClearWindow();
  if ((sequences_.ClearsInBackground() && !ownColours) || !colours_.HasColour()) {
    drawn_.emplace();
    drawn_->fill(Cell{' ', kGreyOnBlack});
  }
}

// Blank in the terminal's own colours, the cursor at the top left.
void TerminalDisplay::ClearWindow() {
  std::string clear = sequences_.ClearScreen();
  if (clear.empty()) return;  // curses' clear has to do
  WriteAll(sequences_.Normal() + clear);
  look_.reset();
  cursorRow_ = cursorCol_ = -1;
}

// Nothing the terminal shows is known any more.
void TerminalDisplay::Forget() {
  drawn_.reset();
  drawnCursor_.reset();
  tooSmallShown_.reset();
  cursorRow_ = cursorCol_ = wrapRow_ = -1;
}

void TerminalDisplay::Release() {
  if (!look_) return;
  WriteAll(sequences_.Normal());
  look_.reset();
}

// The window is cleared first, so nothing of the screen is left around the
// line.
bool TerminalDisplay::ShowTooSmall(const ScreenPlacement& placement) {
  if (placement.Fits()) {
    if (tooSmallShown_) Invalidate();
    return false;
  }
  if (tooSmallShown_ == std::make_pair(placement.rows, placement.cols)) return true;
  Release();
  Forget();
  tooSmallShown_ = std::make_pair(placement.rows, placement.cols);
  werase(stdscr);
  clearok(curscr, TRUE);
  wrefresh(stdscr);
  ClearWindow();
  std::string text = TooSmallText(placement.cols, placement.rows);
  text.resize(std::min<size_t>(text.size(), static_cast<size_t>(std::max(placement.cols, 0))));
  WriteAll(sequences_.MoveTo(0, 0, -1, -1) + text);
  curs_set(0);
  cleared_ = false;
  return true;
}

TerminalLook TerminalDisplay::LookOf(uint8_t attr) const {
  CellLook cell = colours_.Look(attr);
  TerminalLook look;
  if (colours_.HasColour()) {
    look.fg = pairColours_[cell.pair].first;
    look.bg = pairColours_[cell.pair].second;
  }
  look.bold = cell.bold;
  look.blink = cell.blink;
  look.reverse = cell.reverse;
  look.underline = cell.underline;
  return look;
}

// length cells of the same character and look from row, col on: a single
// byte character repeated where the terminal can and that is shorter. next is
// the cell drawn right after the run, if one is.
void TerminalDisplay::DrawRun(int row, int col, const Cell& cell, int length, const Cell* next) {
  const Glyph& glyph = glyphs_[cell.ch];
  TerminalLook look = LookOf(cell.attr);
  look.lineDrawing = glyph.lineDrawing;
  if (glyph.inverse) look.reverse = !look.reverse;
  // A blank shows only its background: it keeps the foreground, bold and
  // blink the terminal has rather than change them for nothing, unless the
  // cell after it wants the blank's own.
  bool nextWantsOwn = next && !IsBlank(next->ch) && LookOf(next->attr) == LookOf(cell.attr);
  // An underline (a highlight without colours) belongs to the letters only.
  if (IsBlank(cell.ch)) look.underline = false;
  if (IsBlank(cell.ch) && look_ && !look.reverse && !look_->reverse && !look_->lineDrawing &&
      !nextWantsOwn) {
    look.fg = look_->fg;
    look.bold = look_->bold;
    look.blink = look_->blink;
  }
  // A full block shows only its foreground: it keeps the background the
  // terminal has, so a shadow on either side of it costs no change of
  // colour (unless it blinks, which shows the background).
  if (glyph.fillsCell && look_ && !look.blink && !look.reverse && !look_->reverse &&
      !look_->blink && look_->fg == look.fg && look_->bold == look.bold &&
      look_->lineDrawing == look.lineDrawing)
    look.bg = look_->bg;
  const int termRow = placement_.top + row;
  const int termCol = placement_.left + col;
  // Continuing after a full row lands at the next row's start only where
  // the screen's rows end at the window's right margin and the terminal
  // wraps there.
  bool wrapsHere = col == 0 && wrapRow_ >= 0 && row == wrapRow_ + 1 && placement_.FillsWidth() &&
                   sequences_.WrapsAtRightMargin();
  if (!wrapsHere) out_ += sequences_.MoveTo(termRow, termCol, cursorRow_, cursorCol_);
  wrapRow_ = -1;
  out_ += sequences_.ChangeLook(look_.value_or(TerminalLook{}), look, look_.has_value());
  look_ = look;
  // A glyph of several bytes is repeated only where the terminal is known
  // to do it: tmux, for one, leaves it alone.
  const bool repeatable = glyph.bytes.size() == 1 || repeatsAnyGlyph_;
  std::string repeat = repeatable && length > 1 ? sequences_.Repeat(glyph.bytes, length) : "";
  if (!repeat.empty() && repeat.size() < glyph.bytes.size() * static_cast<size_t>(length)) {
    out_ += repeat;
  } else {
    for (int i = 0; i < length; ++i) out_ += glyph.bytes;
  }
  cursorRow_ = termRow;
  cursorCol_ = termCol + length;
  // After the window's last column the cursor waits to wrap; where it is
  // depends on the terminal, so the next cell is placed exactly. Inside a
  // wider window it simply stands after the run.
  if (col + length >= kScreenCols && placement_.FillsWidth()) {
    wrapRow_ = row;
    cursorRow_ = cursorCol_ = -1;
  }
}

// Each changed cell, and short runs of unchanged cells between two changed
// ones, in runs of the same character and look.
void TerminalDisplay::DrawRow(int row, const TextScreen::Cells& cells) {
  const Cell* line = &cells[static_cast<size_t>(row) * kScreenCols];
  const Cell* shown = drawn_ ? &(*drawn_)[static_cast<size_t>(row) * kScreenCols] : nullptr;
  std::array<bool, kScreenCols> send{};
  int lastChanged = -1;
  for (int col = 0; col < kScreenCols; ++col) {
    if (shown && shown[col] == line[col]) continue;
    send[col] = true;
    if (lastChanged >= 0 && col - lastChanged - 1 <= kLongestGapSentAgain)
      for (int gap = lastChanged + 1; gap < col; ++gap) send[gap] = true;
    lastChanged = col;
  }
  // The window's bottom-right cell would scroll it away on some terminals.
  if (row == kScreenRows - 1 && placement_.HoldsLastCell() && sequences_.LastCellScrolls())
    send[kScreenCols - 1] = false;
  for (int col = 0; col < kScreenCols;) {
    if (!send[col]) {
      ++col;
      continue;
    }
    int length = 1;
    while (col + length < kScreenCols && send[col + length] && line[col + length] == line[col])
      ++length;
    const bool followed = col + length < kScreenCols && send[col + length];
    const Cell* next = followed ? &line[col + length] : nullptr;
    DrawRun(row, col, line[col], length, next);
    col += length;
  }
}

void TerminalDisplay::PlaceCursor(const CursorState& cursor) {
  bool visible = cursor.visible && cursor.row >= 1 && cursor.row <= kScreenRows &&
                 cursor.col >= 1 && cursor.col <= kScreenCols;
  if (visible) {
    const int termRow = placement_.top + cursor.row - 1;
    const int termCol = placement_.left + cursor.col - 1;
    out_ += sequences_.MoveTo(termRow, termCol, cursorRow_, cursorCol_);
    cursorRow_ = termRow;
    cursorCol_ = termCol;
  }
  wrapRow_ = -1;  // the next update places its first cell exactly
  Send();
  // Through curses, which writes it at once and restores it at the end.
  bool wasVisible = drawnCursor_ && drawnCursor_->visible && drawnCursor_->row >= 1 &&
                    drawnCursor_->row <= kScreenRows && drawnCursor_->col >= 1 &&
                    drawnCursor_->col <= kScreenCols;
  if (!drawnCursor_ || wasVisible != visible) curs_set(visible ? 1 : 0);
  drawnCursor_ = cursor;
}

void TerminalDisplay::Send() {
  WriteAll(out_);
  out_.clear();
}

void TerminalDisplay::Present(const TextScreen& screen) {
  const auto [rows, cols] = TerminalWindowSize();
  const ScreenPlacement placement = PlaceScreen(rows, cols);
  if (ShowTooSmall(placement)) return;
  // A new size moves the screen: the old place is cleared and all drawn anew.
  if (placement != placement_ && !cleared_) Invalidate();
  placement_ = placement;
  cleared_ = false;
  if (drawn_ && drawnCursor_ && drawnVersion_ == screen.Version()) return;

  const TextScreen::Cells& cells = screen.AllCells();
  for (int row = 0; row < kScreenRows; ++row) DrawRow(row, cells);
  drawn_ = cells;
  drawnVersion_ = screen.Version();
  PlaceCursor(screen.Cursor());
}

}  // namespace vox
