#pragma once
// The bytes that place the cursor and set the look of a cell on the terminal
// in use, taken from its terminfo description. Where the description's colour
// and attribute sequences are all of the ANSI "ESC [ ... m" form, a change of
// look goes out as one such sequence, however many of colour, bold, blink and
// reverse (and underline) change at once.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vox {

// How a cell looks on the terminal: curses colours (-1 when the terminal has
// none) and the attributes colour pairs cannot give.
struct TerminalLook {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool lineDrawing = false;  // the alternate (line-drawing) character set
  bool operator==(const TerminalLook&) const = default;
};

class TerminalSequences {
 public:
  // Reads the current terminal's description (curses must be set up).
  TerminalSequences();

  // The bytes go to tmux, whatever the description says: tmux repeats a
  // single-byte character (ESC [ n b), not a glyph of several bytes, and
  // clears in the background colour set.
  void TakeTmuxFacilities();

  // Cursor to row, col (0-based), from fromRow, fromCol (-1 when unknown):
  // the shortest of the description's absolute and relative moves. The
  // text stays valid until the next call.
  const std::string& MoveTo(int row, int col, int fromRow, int fromCol) const;
  // count cells from the cursor on blank in the colours set, the cursor
  // staying ("" when the description cannot, or does not erase in colour).
  const std::string& EraseCells(int count) const;
  // The cells from the cursor to the end of the line blank in the colours
  // set, the cursor staying ("" when the description cannot).
  const std::string& EraseToLineEnd() const;
  // From the look the terminal has to another; known is false when what the
  // terminal has is not known (then everything is set anew). The text stays
  // valid until the next call.
  const std::string& ChangeLook(const TerminalLook& from, const TerminalLook& to, bool known) const;
  // Every attribute and colour back to the terminal's normal.
  std::string Normal() const;
  // The whole window blank and the cursor home ("" when the description
  // has no way).
  std::string ClearScreen() const { return clear_; }
  // Scrolling over all of a window of rows rows ("" when the description
  // has no scrolling region). curses sets it to the rows it is told of,
  // which may be fewer than the window has; a row written at the region's
  // bottom would scroll the screen.
  std::string WholeScrollRegion(int rows) const;
  // The glyph (its bytes in the locale's character set) count times, as the
  // description's repeat sequence ("" when it has none). A glyph of several
  // bytes only where the sequence prints the glyph and then the count alone;
  // whether the terminal repeats it is for the caller to know (tmux leaves
  // a UTF-8 glyph alone).
  std::string Repeat(std::string_view glyph, int count) const;
  // The line-drawing set is switched to by a character set sequence of its
  // own (not by an attribute, which would be another font).
  bool SwitchesToLineDrawing() const {
    return !smacs_.empty() && !rmacs_.empty() && !charsetBySgr_;
  }
  // A cleared screen takes the background colour set at the time.
  bool ClearsInBackground() const { return backColourErase_; }

  // Writing the bottom-right cell would scroll the screen.
  bool LastCellScrolls() const { return lastCellScrolls_; }
  // A character written after the last column lands at the start of the
  // next row.
  bool WrapsAtRightMargin() const { return autoMargin_; }

 private:
  std::string Colour(bool foreground, int colour) const;
  const std::string& Parameterised(const std::string& capability, int a, int b = 0) const;
  std::string Made(const std::string& capability, int a, int b = 0) const;
  std::string Steps(const std::string& single, const std::string& counted, int count) const;
  std::string ShortestMove(int row, int col, int fromRow, int fromCol) const;
  std::string AcrossRow(int col, int fromCol) const;
  std::string AlongColumn(int row, int fromRow) const;
  std::string LookChange(const std::optional<TerminalLook>& from, const TerminalLook& to) const;
  std::string CombinedChange(const TerminalLook& from, const TerminalLook& to, bool reset) const;
  std::string SeparateChange(const TerminalLook& from, const TerminalLook& to, bool reset) const;

  std::string sgr0_, bold_, blink_, reverse_, underline_, smacs_, rmacs_;
  std::string cup_, cuf_, hpa_, clear_, csr_;
  std::string cuf1_, cub_, cub1_, cud_, cud1_, cuu_, cuu1_, vpa_, cr_, home_, nel_, ech_, el_;
  std::string setaf_, setab_;
  bool ansiForm_ = false;  // every attribute and colour sequence is ESC [ ... m
  bool lastCellScrolls_ = false;
  bool backColourErase_ = false;
  bool autoMargin_ = false;
  std::string rep_;
  static constexpr int kColours = 16;
  std::array<std::string, kColours> fgParams_{}, bgParams_{};               // "34", "38;5;12"
  std::string boldParams_, blinkParams_, reverseParams_, underlineParams_;  // "1", "5", "7", "4"
  bool charsetBySgr_ = false;  // line drawing is an ESC [ ... m too: a reset ends it
  // Sequences made with their parameters, by capability and parameters.
  mutable std::unordered_map<uint64_t, std::string> made_;
  mutable std::unordered_map<uint64_t, std::string> moves_;    // by to and from
  mutable std::unordered_map<uint64_t, std::string> changes_;  // by looks from and to
  mutable std::string uncached_;  // a change between looks no key holds
  std::string none_;              // no move, no change
};

}  // namespace vox
