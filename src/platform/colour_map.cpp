#include "platform/colour_map.h"

namespace vox {

namespace {
constexpr int kBackgrounds = 8;  // a bright background shows as blink instead
constexpr int kCursesWhite = 7;
constexpr int kCursesBlack = 0;
}  // namespace

int DosToCursesColour(int dos) {
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[dos & 7] + (dos & 8);
}

ColourMap::ColourMap(int colours, int pairs) {
  if (colours >= 16 && pairs > 16 * kBackgrounds) {
    fgCount_ = 16;
  } else if (colours >= 8 && pairs >= 8 * kBackgrounds) {
    fgCount_ = 8;
  }
  // Pair 0 sends the terminal's "original colours", which need not be grey on
  // black; keep away from it whenever there are pairs to spare.
  avoidPairZero_ = fgCount_ > 0 && pairs > fgCount_ * kBackgrounds;
}

// Layout: bg * N + fg. Without a spare pair, grey on black (curses 7,0) takes
// the fixed pair 0 and black on black moves into its slot 7.
int ColourMap::PairOf(int cursesFg, int cursesBg) const {
  int index = cursesBg * fgCount_ + cursesFg;
  if (avoidPairZero_) return index + 1;
  if (cursesFg == kCursesWhite && cursesBg == kCursesBlack) return 0;
  if (cursesFg == kCursesBlack && cursesBg == kCursesBlack) return kCursesWhite;
  return index;
}

CellLook ColourMap::Look(uint8_t attr) const {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x0F;
  CellLook look;
  look.blink = bg >= 8;
  if (fgCount_ == 0) {
    look.bold = fg >= 8;
    look.reverse = (bg & 7) != 0;
    return look;
  }
  int cursesFg = DosToCursesColour(fgCount_ == 16 ? fg : fg & 7);
  look.bold = fgCount_ == 8 && fg >= 8;
  look.pair = PairOf(cursesFg, DosToCursesColour(bg & 7));
  return look;
}

std::vector<PairDefinition> ColourMap::Pairs() const {
  std::vector<PairDefinition> pairs;
  for (int bg = 0; bg < kBackgrounds; ++bg)
    for (int fg = 0; fg < fgCount_; ++fg) {
      int pair = PairOf(fg, bg);
      if (pair != 0) pairs.push_back({pair, fg, bg});
    }
  return pairs;
}

}  // namespace vox
