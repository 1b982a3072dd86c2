#pragma once
// Sends the TextScreen to the terminal: each code page 437 byte as its glyph,
// each attribute as the terminal's colours, only the cells that changed since
// the last time, composed here into one write (the shortest of a few orders
// of the changed runs, each cell exact). curses keeps the terminal's
// modes, keys and the message on a too small terminal; its own screen stays
// untouched, so it never repaints over this one. The 80 x 25 screen stands in
// the middle of a larger window, the cells around it blank in the terminal's
// own colours; a smaller window is cleared and gets one line saying so until
// it is big enough again.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/colour_map.h"
#include "platform/terminal/screen_placement.h"
#include "platform/terminal/terminal_sequences.h"
#include "platform/terminal/text_screen.h"

namespace vox {

// The line shown instead of the screen on a terminal smaller than 80 x 25
// (cols x rows), or larger than the screen is placed in.
std::string TooSmallText(int cols, int rows);

class TerminalDisplay {
 public:
  // Glyphs the locale's character set cannot show fall back to line drawing
  // and ASCII look-alikes. repeatsAnyGlyph: the terminal is known to repeat
  // a glyph of several bytes too; insideTmux: the bytes go to tmux, which
  // repeats single bytes and clears in the colour set; decLineDrawing: the
  // description's line-drawing set is known to show the single lines as the
  // same glyphs as the locale's set (xterm's and tmux's, also in UTF-8),
  // one byte each. curses must be set up.
  TerminalDisplay(const ColourMap& colours, bool repeatsAnyGlyph, bool insideTmux = false,
                  bool decLineDrawing = false);

  void Present(const TextScreen& screen);
  // The terminal has said it repeats a glyph of several bytes too.
  void RepeatAnyGlyph() { repeatsAnyGlyph_ = true; }
  // The terminal changed size or lost its contents: repaint everything.
  void Invalidate();
  // Attributes and colours back to normal, before the terminal is handed back.
  void Release();

 private:
  struct Glyph {
    std::string bytes = " ";  // in the locale's character set
    bool lineDrawing = false;
    bool inverse = false;      // a block shown as a blank in reverse video
    char lineDrawingByte = 0;  // the same glyph in one byte of the line-drawing set
  };
  void ChooseGlyphs(bool decLineDrawing);
  bool ShowTooSmall(const ScreenPlacement& placement);
  void Forget();
  void SyncCursesBlank();
  void ClearWindow();
  void ClearInBlack();
  void DrawRun(int row, int col, const Cell& cell, int length);
  // A run's bytes: a repeat of the glyph (empty where none is shorter),
  // then the glyph once for each of literalCells.
  struct RunForm {
    std::string repeat;
    int literalCells = 0;
  };
  RunForm RunBytes(const Glyph& glyph, int termCol, int length) const;
  static size_t Size(const RunForm& form, const Glyph& glyph);
  void EmitRun(const RunForm& form, const Glyph& glyph);
  void Emit(const std::string& bytes);
  static Glyph LineDrawn(const Glyph& glyph);
  bool CheaperLineDrawn(const Glyph& glyph, const Glyph& lineDrawn, const TerminalLook& look,
                        int termCol, int length) const;
  bool EraseRun(int termRow, int termCol, int length);
  // Unchanged cells of a row between the changed columns before and after.
  struct Gap {
    int before = 0;
    int after = 0;
  };
  bool GapCheaperSent(const Cell* line, int row, Gap gap) const;
  struct Run {
    int16_t row = 0;
    int16_t col = 0;
    int16_t length = 0;
    Cell cell;
  };
  // One way of composing an update: the rows first filled with fill (a bit
  // a row), the runs drawn then, in the order given (nullptr: as they are).
  struct Way {
    uint32_t filledRows = 0;
    Cell fill;
    const std::vector<Run>* runs = nullptr;
    const std::vector<uint16_t>* order = nullptr;
  };
  void Compose(const Way& way, size_t most);
  void RowRuns(int row, const Cell* line, const Cell* shown, std::vector<Run>& runs) const;
  std::optional<Cell> CommonestCell(const TextScreen::Cells& cells) const;
  bool FillsRow(int row, const TextScreen::Cells& cells, const Cell& fill) const;
  TerminalLook RunLook(const Cell& cell) const;
  void RunsToDraw(const TextScreen::Cells& cells, uint32_t filledRows, const Cell& fill,
                  std::vector<Run>& runs) const;
  void ByLook(const std::vector<Run>& runs, std::vector<uint16_t>& order);
  void DrawCells(const TextScreen::Cells& cells);
  void PlaceCursor(const CursorState& cursor);
  TerminalLook LookOf(uint8_t attr) const;
  void Send();

  ColourMap colours_;
  bool repeatsAnyGlyph_;
  TerminalSequences sequences_;
  std::array<std::pair<int, int>, 256> pairColours_{};  // curses fg, bg of each pair
  std::array<Glyph, 256> glyphs_{};
  std::optional<TextScreen::Cells> drawn_;  // what the terminal shows now
  std::optional<CursorState> drawnCursor_;
  uint64_t drawnVersion_ = 0;
  std::optional<std::pair<int, int>> tooSmallShown_;  // rows, cols of the message
  ScreenPlacement placement_;                         // where drawn_ stands in the window
  bool cleared_ = false;                              // the window is blank since the last update
  // What the terminal has now: cursor (terminal row, col 0-based, -1 unknown)
  // and look.
  int cursorRow_ = -1;
  int cursorCol_ = -1;
  int wrapRow_ = -1;  // the screen row whose last column was just written, -1 if none
  std::optional<TerminalLook> look_;
  std::string out_;  // bytes of the update being composed
  // Composing only counts the bytes, while the ways are priced.
  bool counting_ = false;
  size_t counted_ = 0;
  std::array<TerminalLook, 256> attrLooks_{};  // LookOf each attribute
  // Kept from update to update: the runs with and without filled rows,
  // their orders by look, and the looks seen.
  std::array<std::vector<Run>, 2> runs_;
  std::array<std::vector<uint16_t>, 2> byLook_;
  std::vector<TerminalLook> looks_;
  std::vector<uint16_t> lookOfRun_;  // each run's look's place in looks_
  std::vector<size_t> lookStarts_;
};

}  // namespace vox
