#pragma once
// How a DOS attribute byte looks on a terminal: which curses colour pair and
// which extra attributes. Pure logic, so it can be tested without a terminal.

#include <cstdint>
#include <vector>

namespace vox {

// The curses colour (ANSI order) for a DOS colour 0..15: bits 0 and 2 swap.
int DosToCursesColour(int dos);

struct CellLook {
  int pair = 0;
  bool bold = false;       // bright foreground where the terminal has 8 colours
  bool blink = false;      // background 8..15
  bool reverse = false;    // without colours: a light background
  bool underline = false;  // without colours: a highlight (yellow or brown text)
  bool operator==(const CellLook&) const = default;
};

struct PairDefinition {
  int pair;
  int fg;  // curses colour numbers
  int bg;
  bool operator==(const PairDefinition&) const = default;
};

class ColourMap {
 public:
  // colours and pairs as the terminal reports them (COLORS, COLOR_PAIRS);
  // fewer than 8 colours means a monochrome terminal (or colours not
  // wanted): the cells then keep the terminal's own colours, and what the
  // colours told apart is shown with reverse video, bold and underline.
  ColourMap(int colours, int pairs);

  CellLook Look(uint8_t attr) const;
  // The pairs to define with init_pair (pair 0 is fixed as grey on black).
  std::vector<PairDefinition> Pairs() const;

  bool HasColour() const { return fgCount_ > 0; }

 private:
  int PairOf(int cursesFg, int cursesBg) const;
  int fgCount_ = 0;  // 16, 8, or 0 without colour
  bool avoidPairZero_ = false;
};

}  // namespace vox
