#include "platform/terminal/terminal_display.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <tuple>
#include <utility>
#include <vector>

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
constexpr uint8_t kBlackOnBlack = 0x00;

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

TerminalDisplay::TerminalDisplay(const ColourMap& colours, bool repeatsAnyGlyph, bool insideTmux,
                                 bool decLineDrawing)
    : colours_(colours), repeatsAnyGlyph_(repeatsAnyGlyph) {
  if (insideTmux) sequences_.TakeTmuxFacilities();
  pairColours_.fill({-1, -1});
  if (colours_.HasColour()) {
    pairColours_[0] = {COLOR_WHITE, COLOR_BLACK};  // the fixed pair 0
    for (const PairDefinition& p : colours_.Pairs())
      if (p.pair >= 0 && p.pair < static_cast<int>(pairColours_.size()))
        pairColours_[p.pair] = {p.fg, p.bg};
  }
  for (int attr = 0; attr < 256; ++attr) attrLooks_[attr] = LookOf(static_cast<uint8_t>(attr));
  ChooseGlyphs(decLineDrawing && sequences_.SwitchesToLineDrawing());
  Invalidate();  // curses sends what it has queued (the alternate screen) first
}

// A glyph is sent in the locale's character set (through iconv) when the set
// has it as one column; anything else takes the fallback: the terminal's
// line-drawing set where it has the character, else an ASCII look-alike. A
// block the set lacks is a blank in reverse video, which keeps the logo's
// letters whole where line drawing has no block (an ISO-8859-1 xterm).
void TerminalDisplay::ChooseGlyphs(bool decLineDrawing) {
  // The single lines of code page 437 and their letters in the DEC special
  // graphics set, which shows them as the same Unicode glyphs.
  constexpr std::pair<uint8_t, char> kDecLines[] = {
      {0xC4, 'q'}, {0xB3, 'x'}, {0xDA, 'l'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xD9, 'j'},
      {0xC3, 't'}, {0xB4, 'u'}, {0xC2, 'w'}, {0xC1, 'v'}, {0xC5, 'n'}};
  const std::string charset = LocaleCharset();
  for (int byte = 0; byte < 256; ++byte) {
    Glyph& glyph = glyphs_[byte];
    const auto cp437 = static_cast<uint8_t>(byte);
    const auto wide = static_cast<wchar_t>(Cp437Glyph(cp437));
    const std::string utf8 = Cp437ToUtf8(std::string(1, static_cast<char>(cp437)));
    if (std::optional<std::string> encoded = EncodeExactly(utf8, charset);
        encoded && !encoded->empty() && wcwidth(wide) == 1) {
      glyph.bytes = *encoded;
      for (const auto& [line, letter] : kDecLines) {
        // Only where the description maps the letter to itself.
        const bool mapsToItself = (NCURSES_ACS(letter) & A_CHARTEXT) == static_cast<chtype>(letter);
        if (decLineDrawing && line == cp437 && glyph.bytes.size() > 1 && mapsToItself)
          glyph.lineDrawingByte = letter;
      }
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

// The terminal is cleared now, so that curses' own screen (blank) and the
// terminal agree and curses has nothing left to repaint; then all is sent
// anew. With a clear sequence of its own the display clears, in the colours
// it chooses: curses, on a terminal whose description does not clear in
// colour, would write a blank into every cell instead.
void TerminalDisplay::SyncCursesBlank() {
  werase(stdscr);
  const bool cursesClears = sequences_.ClearScreen().empty();
  for (WINDOW* window : {curscr, newscr, stdscr}) clearok(window, cursesClears ? TRUE : FALSE);
  wrefresh(stdscr);
}

void TerminalDisplay::Invalidate() {
  Release();
  Forget();
  SyncCursesBlank();
  cleared_ = true;
  const auto [rows, cols] = TerminalWindowSize();
  WriteAll(sequences_.WholeScrollRegion(rows));
  const ScreenPlacement placement = PlaceScreen(rows, cols);
  // Where the screen covers the whole window and the terminal clears in the
  // colour set, the window is cleared in black; otherwise in the terminal's
  // own colours, and every cell of the screen is sent (a monochrome
  // terminal's blank is the screen's grey on black).
  const bool ownColours = !placement.HoldsLastCell();
  if (colours_.HasColour() && sequences_.ClearsInBackground() && !ownColours) {
    ClearInBlack();
    return;
  }
  ClearWindow();
  if (!colours_.HasColour()) {
    drawn_.emplace();
    drawn_->fill(Cell{' ', kGreyOnBlack});
  }
}

// Cleared again in black on black, the colours of the shadows: cells that
// are black blanks are then right already and the cursor passes over them,
// with no change of colour there and back.
void TerminalDisplay::ClearInBlack() {
  const std::string clear = sequences_.ClearScreen();
  if (clear.empty()) return;
  const TerminalLook black = LookOf(kBlackOnBlack);
  WriteAll(sequences_.ChangeLook(TerminalLook{}, black, false) + clear);
  look_ = black;
  cursorRow_ = cursorCol_ = -1;
  drawn_.emplace();
  drawn_->fill(Cell{' ', kBlackOnBlack});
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
  SyncCursesBlank();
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
// byte character repeated where the terminal can and that is shorter.
void TerminalDisplay::DrawRun(int row, int col, const Cell& cell, int length) {
  const Glyph& glyph = glyphs_[cell.ch];
  // Every cell goes out in its own colours, also where they cannot be seen
  // (a blank's foreground, a full block's background): fonts that leave a
  // gap around a block show its background as a seam.
  TerminalLook look = RunLook(cell);
  const int termRow = placement_.top + row;
  const int termCol = placement_.left + col;
  // Continuing after a full row lands at the next row's start only where
  // the screen's rows end at the window's right margin and the terminal
  // wraps there.
  bool wrapsHere = col == 0 && wrapRow_ >= 0 && row == wrapRow_ + 1 && placement_.FillsWidth() &&
                   sequences_.WrapsAtRightMargin();
  if (!wrapsHere) Emit(sequences_.MoveTo(termRow, termCol, cursorRow_, cursorCol_));
  wrapRow_ = -1;
  const Glyph* shownGlyph = &glyph;
  std::optional<Glyph> lineDrawn;
  if (glyph.lineDrawingByte != 0) {
    lineDrawn = LineDrawn(glyph);
    if (CheaperLineDrawn(glyph, *lineDrawn, look, termCol, length)) {
      shownGlyph = &*lineDrawn;
      look.lineDrawing = true;
    }
  }
  Emit(sequences_.ChangeLook(look_.value_or(TerminalLook{}), look, look_.has_value()));
  look_ = look;
  // An erased cell takes the colours only, not bold, blink or reverse; and
  // the cursor waiting to wrap is still on the row before, where an erase
  // would land.
  const bool erasable =
      IsBlank(cell.ch) && !look.bold && !look.blink && !look.reverse && !wrapsHere;
  if (erasable && EraseRun(termRow, termCol, length)) return;
  EmitRun(RunBytes(*shownGlyph, termCol, length), *shownGlyph);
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

// While the ways of an update are priced their bytes are only counted.
void TerminalDisplay::Emit(const std::string& bytes) {
  if (counting_) counted_ += bytes.size();
  else out_ += bytes;
}

void TerminalDisplay::EmitRun(const RunForm& form, const Glyph& glyph) {
  if (counting_) {
    counted_ += Size(form, glyph);
    return;
  }
  out_ += form.repeat;
  for (int i = 0; i < form.literalCells; ++i) out_ += glyph.bytes;
}

size_t TerminalDisplay::Size(const RunForm& form, const Glyph& glyph) {
  return form.repeat.size() + glyph.bytes.size() * static_cast<size_t>(form.literalCells);
}

// The run's bytes: a single byte character repeated where the terminal can
// and that is shorter, a glyph of several bytes only where the terminal is
// known to repeat it (tmux, for one, leaves it alone).
TerminalDisplay::RunForm TerminalDisplay::RunBytes(const Glyph& glyph, int termCol,
                                                   int length) const {
  const bool repeatable = glyph.bytes.size() == 1 || repeatsAnyGlyph_;
  // A repeat that stops one short of the window's last column makes some
  // emulators (libvterm's) wrap before the next character: the run's last
  // cell goes out as itself.
  const int repeated = termCol + length == placement_.cols - 1 ? length - 1 : length;
  RunForm form;
  if (repeatable && repeated > 1) form.repeat = sequences_.Repeat(glyph.bytes, repeated);
  if (!form.repeat.empty() &&
      form.repeat.size() < glyph.bytes.size() * static_cast<size_t>(repeated)) {
    form.literalCells = length - repeated;
    return form;
  }
  form.repeat.clear();
  form.literalCells = length;
  return form;
}

// The glyph as its byte of the line-drawing set.
TerminalDisplay::Glyph TerminalDisplay::LineDrawn(const Glyph& glyph) {
  Glyph lineDrawn = glyph;
  if (glyph.lineDrawingByte != 0) lineDrawn.bytes.assign(1, glyph.lineDrawingByte);
  lineDrawn.lineDrawing = true;
  return lineDrawn;
}

// A run of a line in the line-drawing set costs the switch there and back
// but one byte a cell, and is repeated wherever single bytes are.
bool TerminalDisplay::CheaperLineDrawn(const Glyph& glyph, const Glyph& lineDrawn,
                                       const TerminalLook& look, int termCol, int length) const {
  const TerminalLook from = look_.value_or(TerminalLook{});
  TerminalLook drawnLook = look;
  drawnLook.lineDrawing = true;
  const size_t plain = sequences_.ChangeLook(from, look, look_.has_value()).size() +
                       Size(RunBytes(glyph, termCol, length), glyph);
  const size_t lined = sequences_.ChangeLook(from, drawnLook, look_.has_value()).size() +
                       Size(RunBytes(lineDrawn, termCol, length), lineDrawn) +
                       sequences_.ChangeLook(drawnLook, look, true).size();
  return lined < plain;
}

// Blanks in the look just set, erased instead of written where the terminal
// erases in the colours set and that is shorter, the cursor then placed
// after them: to the line's end when the run ends the window's row.
bool TerminalDisplay::EraseRun(int termRow, int termCol, int length) {
  const Glyph& blank = glyphs_[' '];
  const bool toLineEnd = termCol + length == placement_.cols;
  const std::string* erase = toLineEnd ? &sequences_.EraseToLineEnd() : nullptr;
  if (!erase || erase->empty()) erase = &sequences_.EraseCells(length);
  if (erase->empty()) return false;
  // Past the erased cells the cursor has to be placed again; at the line's
  // end it is placed exactly by the next run anyway.
  const size_t blanks = Size(RunBytes(blank, termCol, length), blank);
  if (!toLineEnd) {
    const std::string& past = sequences_.MoveTo(termRow, termCol + length, termRow, termCol);
    if (erase->size() + past.size() >= blanks) return false;
    Emit(*erase);
    Emit(past);
  } else {
    if (erase->size() >= blanks) return false;
    Emit(*erase);
  }
  cursorRow_ = termRow;
  cursorCol_ = toLineEnd ? termCol : termCol + length;
  return true;
}

// The unchanged cells between two changed ones on a row go out again when
// that is fewer bytes than a cursor move over them: in the look the cell
// before them has (no change of colour there and back), no more than a few.
bool TerminalDisplay::GapCheaperSent(const Cell* line, int row, Gap gap) const {
  const auto [before, after] = gap;
  if (after - before - 1 > kLongestGapSentAgain) return false;
  size_t bytes = 0;
  for (int col = before + 1; col < after; ++col) {
    if (attrLooks_[line[col].attr] != attrLooks_[line[before].attr]) return false;
    bytes += glyphs_[line[col].ch].bytes.size();
  }
  const int termRow = placement_.top + row;
  const std::string& move =
      sequences_.MoveTo(termRow, placement_.left + after, termRow, placement_.left + before + 1);
  return move.empty() || bytes <= move.size();
}

// Each changed cell (against shown, nullptr when nothing is known), and
// short runs of unchanged cells between two changed ones, in runs of the
// same character and look.
void TerminalDisplay::RowRuns(int row, const Cell* line, const Cell* shown,
                              std::vector<Run>& runs) const {
  std::array<bool, kScreenCols> send{};
  int lastChanged = -1;
  for (int col = 0; col < kScreenCols; ++col) {
    if (shown && shown[col] == line[col]) continue;
    send[col] = true;
    if (lastChanged >= 0 && GapCheaperSent(line, row, {.before = lastChanged, .after = col}))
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
    runs.push_back({.row = static_cast<int16_t>(row),
                    .col = static_cast<int16_t>(col),
                    .length = static_cast<int16_t>(length),
                    .cell = line[col]});
    col += length;
  }
}

// The cell most of those to draw are: the background's pattern, as a rule;
// of cells as many, the first by character and attribute.
std::optional<Cell> TerminalDisplay::CommonestCell(const TextScreen::Cells& cells) const {
  std::array<uint16_t, static_cast<size_t>(kScreenRows) * kScreenCols> keys;
  size_t count = 0;
  for (size_t i = 0; i < cells.size(); ++i)
    if (!drawn_ || (*drawn_)[i] != cells[i])
      keys[count++] = static_cast<uint16_t>(cells[i].ch << 8 | cells[i].attr);
  if (count == 0) return std::nullopt;
  std::sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count));
  uint16_t commonest = keys[0];
  size_t most = 0;
  for (size_t start = 0; start < count;) {
    size_t end = start + 1;
    while (end < count && keys[end] == keys[start]) ++end;
    if (end - start > most) {
      most = end - start;
      commonest = keys[start];
    }
    start = end;
  }
  return Cell{static_cast<uint8_t>(commonest >> 8), static_cast<uint8_t>(commonest & 0xFF)};
}

// A row all of whose cells are to be drawn, many of them the fill, is
// first filled whole with it (one repeat where the terminal has one), and
// only the rest drawn over it.
bool TerminalDisplay::FillsRow(int row, const TextScreen::Cells& cells, const Cell& fill) const {
  constexpr int kLeastFilled = 4;
  if (row == kScreenRows - 1 && placement_.HoldsLastCell() && sequences_.LastCellScrolls())
    return false;
  int filled = 0;
  for (int col = 0; col < kScreenCols; ++col) {
    const size_t i = static_cast<size_t>(row) * kScreenCols + static_cast<size_t>(col);
    if (drawn_ && (*drawn_)[i] == cells[i]) return false;
    filled += cells[i] == fill;
  }
  return filled >= kLeastFilled;
}

// The look a run of cell goes out in.
TerminalLook TerminalDisplay::RunLook(const Cell& cell) const {
  const Glyph& glyph = glyphs_[cell.ch];
  TerminalLook look = attrLooks_[cell.attr];
  look.lineDrawing = glyph.lineDrawing;
  if (glyph.inverse) look.reverse = !look.reverse;
  // An underline (a highlight without colours) belongs to the letters only.
  if (IsBlank(cell.ch)) look.underline = false;
  return look;
}

// The runs to draw, against what the terminal will show once the rows
// filledRows names have been filled with fill.
void TerminalDisplay::RunsToDraw(const TextScreen::Cells& cells, uint32_t filledRows,
                                 const Cell& fill, std::vector<Run>& runs) const {
  runs.clear();
  std::array<Cell, kScreenCols> filledRow{};
  filledRow.fill(fill);
  for (int row = 0; row < kScreenRows; ++row) {
    const Cell* line = &cells[static_cast<size_t>(row) * kScreenCols];
    const Cell* shown = drawn_ ? &(*drawn_)[static_cast<size_t>(row) * kScreenCols] : nullptr;
    if (filledRows & (uint32_t{1} << row)) shown = filledRow.data();
    RowRuns(row, line, shown, runs);
  }
}

// Every run of one look after another, the looks in the order they first
// come: fewer changes of colour for more cursor moves.
void TerminalDisplay::ByLook(const std::vector<Run>& runs, std::vector<uint16_t>& order) {
  looks_.clear();
  lookOfRun_.clear();
  for (const Run& run : runs) {
    const TerminalLook look = RunLook(run.cell);
    auto at = std::find(looks_.begin(), looks_.end(), look);
    if (at == looks_.end()) at = looks_.insert(looks_.end(), look);
    lookOfRun_.push_back(static_cast<uint16_t>(at - looks_.begin()));
  }
  // Counted out by look: where each look's runs start, then each run there.
  std::vector<size_t>& starts = lookStarts_;
  starts.assign(looks_.size() + 1, 0);
  for (uint16_t look : lookOfRun_) ++starts[look + 1];
  for (size_t look = 1; look < starts.size(); ++look) starts[look] += starts[look - 1];
  order.resize(runs.size());
  for (size_t run = 0; run < runs.size(); ++run)
    order[starts[lookOfRun_[run]]++] = static_cast<uint16_t>(run);
}

// Priced, a way stops as soon as it has cost more than most.
void TerminalDisplay::Compose(const Way& way, size_t most) {
  for (int row = 0; row < kScreenRows; ++row) {
    if (way.filledRows & (uint32_t{1} << row)) DrawRun(row, 0, way.fill, kScreenCols);
    if (counting_ && counted_ > most) return;
  }
  const std::vector<Run>& runs = *way.runs;
  const size_t count = way.order ? way.order->size() : runs.size();
  for (size_t i = 0; i < count; ++i) {
    const Run& run = runs[way.order ? (*way.order)[i] : i];
    DrawRun(run.row, run.col, run.cell, run.length);
    if (counting_ && counted_ > most) return;
  }
}

// The shortest of the ways of ordering the update: row by row or by look,
// each with and without filling the rows that can be filled first. Each
// way is priced by counting its bytes; only the shortest is made.
void TerminalDisplay::DrawCells(const TextScreen::Cells& cells) {
  static_assert(kScreenRows <= 32, "a bit a row");
  static_assert(kScreenRows * kScreenCols <= UINT16_MAX, "a run's place in 16 bits");
  uint32_t filledRows = 0;
  Cell fill;
  if (std::optional<Cell> commonest = CommonestCell(cells)) {
    fill = *commonest;
    for (int row = 0; row < kScreenRows; ++row)
      if (FillsRow(row, cells, fill)) filledRows |= uint32_t{1} << row;
  }
  const size_t fillings = filledRows != 0 ? 2 : 1;
  std::array<Way, 4> ways;
  for (size_t filling = 0; filling < fillings; ++filling) {
    const uint32_t rows = filling == 0 ? 0 : filledRows;
    RunsToDraw(cells, rows, fill, runs_[filling]);
    ByLook(runs_[filling], byLook_[filling]);
    ways[2 * filling] = {.filledRows = rows, .fill = fill, .runs = &runs_[filling]};
    ways[2 * filling + 1] = {
        .filledRows = rows, .fill = fill, .runs = &runs_[filling], .order = &byLook_[filling]};
  }
  const int startRow = cursorRow_, startCol = cursorCol_, startWrap = wrapRow_;
  const std::optional<TerminalLook> startLook = look_;
  auto restart = [&] {
    std::tie(cursorRow_, cursorCol_, wrapRow_, look_) =
        std::tie(startRow, startCol, startWrap, startLook);
  };
  size_t best = 0;
  size_t fewest = SIZE_MAX;
  counting_ = true;
  // The filling ways, the shortest as a rule, first: the others then stop
  // early. Of ways as short, the first in the list is taken.
  for (size_t way = 2 * fillings; way-- > 0;) {
    restart();
    counted_ = 0;
    Compose(ways[way], fewest);
    if (counted_ <= fewest) {
      fewest = counted_;
      best = way;
    }
  }
  counting_ = false;
  restart();
  Compose(ways[best], SIZE_MAX);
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
  DrawCells(cells);
  drawn_ = cells;
  drawnVersion_ = screen.Version();
  PlaceCursor(screen.Cursor());
}

}  // namespace vox
