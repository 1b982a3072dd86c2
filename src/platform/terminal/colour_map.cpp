#include "platform/terminal/colour_map.h"

namespace vox {

namespace {
constexpr int kBackgrounds = 8;  // a bright background shows as blink instead
constexpr int kCursesWhite = 7;
constexpr int kCursesBlack = 0;

constexpr int kDosGrey = 7;
constexpr int kDosCyan = 3;
constexpr int kDosBrown = 6;
constexpr int kDosWhite = 15;

// Without colours. Text in its own background colour (15 on 15) is plain,
// and does not blink; a light background (grey, cyan: fields, bars, menus,
// the background pattern in white on grey) is reverse video, bold where the
// text is bright on it; yellow or brown text (headings, highlighted letters) is underlined;
// other bright text except white (the windows' own) is bold.
CellLook MonochromeLook(uint8_t attr) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  CellLook look;
  if (fg == attr >> 4) return look;
  look.blink = (attr & 0x80) != 0;
  if (bg == kDosGrey || bg == kDosCyan) {
    look.reverse = true;
    look.bold = fg >= 8;
    return look;
  }
  look.underline = (fg & 7) == kDosBrown;
  look.bold = fg >= 8 && fg != kDosWhite && !look.underline;
  return look;
}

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
  if (fgCount_ == 0) return MonochromeLook(attr);
  CellLook look;
  look.blink = bg >= 8;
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
