#include "platform/terminal/colour_map.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace vox {
namespace {

TEST(DosToCursesColour, SwapsRedAndBlueKeepsBrightness) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(DosToCursesColour(dos), expected[dos]) << dos;
}

// The curses colours a pair stands for, as the terminal would be set up.
std::pair<int, int> PairColours(const ColourMap& map, int pair) {
  if (pair == 0) return {7, 0};
  for (const PairDefinition& p : map.Pairs())
    if (p.pair == pair) return {p.fg, p.bg};
  ADD_FAILURE() << "pair " << pair << " is never defined";
  return {-1, -1};
}

struct LookCase {
  int colours, pairs;
  uint8_t attr;
  int fg, bg;  // curses colours
  bool bold, blink;
};

TEST(ColourMap, AttributesBecomeTerminalColours) {
  const LookCase cases[] = {
      {256, 65536, 31, 15, 4, false, false},   // white on blue
      {256, 65536, 79, 15, 1, false, false},   // white on red
      {256, 65536, 127, 15, 7, false, false},  // white on grey
      {256, 65536, 0x1E, 11, 4, false, false},
      {256, 65536, 0x07, 7, 0, false, false},
      {16, 256, 0xCE, 11, 1, false, true},  // bright background: blink
      {16, 256, 0xF0, 0, 7, false, true},
      {8, 64, 31, 7, 4, true, false},  // 8 colours: bright is bold
      {8, 64, 0x06, 3, 0, false, false},
      {8, 64, 0x07, 7, 0, false, false},
      {8, 64, 0x00, 0, 0, false, false},
      {8, 64, 0x9C, 1, 4, true, true},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.colours << " colours, attribute " << int(c.attr));
    ColourMap map(c.colours, c.pairs);
    CellLook look = map.Look(c.attr);
    EXPECT_EQ(PairColours(map, look.pair), std::make_pair(c.fg, c.bg));
    EXPECT_EQ(look.bold, c.bold);
    EXPECT_EQ(look.blink, c.blink);
    EXPECT_FALSE(look.reverse);
  }
}

// Every attribute gets a pair the terminal has, and different colours never
// share a pair.
TEST(ColourMap, PairsFitTheTerminalAndNeverCollide) {
  const std::pair<int, int> terminals[] = {{8, 64}, {16, 256}, {256, 65536}, {8, 65536}};
  for (auto [colours, pairs] : terminals) {
    SCOPED_TRACE(testing::Message() << colours << " colours, " << pairs << " pairs");
    ColourMap map(colours, pairs);
    std::set<int> defined;
    for (const PairDefinition& p : map.Pairs()) {
      EXPECT_GT(p.pair, 0);
      EXPECT_LT(p.pair, pairs);
      EXPECT_LT(p.fg, colours);
      EXPECT_LT(p.bg, colours);
      EXPECT_TRUE(defined.insert(p.pair).second) << "pair " << p.pair << " twice";
    }
    std::map<int, std::pair<int, int>> colourOfPair;
    for (int attr = 0; attr < 256; ++attr) {
      int pair = map.Look(static_cast<uint8_t>(attr)).pair;
      auto colours = PairColours(map, pair);
      auto [it, fresh] = colourOfPair.emplace(pair, colours);
      EXPECT_EQ(it->second, colours) << "attribute " << attr;
    }
  }
}

TEST(ColourMap, PairZeroOnlyWhenNoPairIsSpare) {
  // Pair 0 shows the terminal's own colours, which need not be grey on black.
  EXPECT_NE(ColourMap(256, 65536).Look(0x07).pair, 0);
  EXPECT_NE(ColourMap(16, 256).Look(0x07).pair, 0);
  EXPECT_EQ(ColourMap(8, 64).Look(0x07).pair, 0);
}

// Without colours (a monochrome terminal, or NO_COLOR) what the colours
// told apart stays apart: the windows plain, bars, fields and menus on their
// light background in reverse, yellow highlights underlined.
TEST(ColourMap, WithoutColoursTheScreensPartsStayApart) {
  struct Case {
    uint8_t attr;
    const char* what;
    CellLook look;  // pair 0 throughout
  };
  const Case cases[] = {
      {0x1F, "window, white on blue", {}},
      {0x71, "bar in a blue window", {.reverse = true}},
      {0x70, "field, menu, black on grey", {.reverse = true}},
      {0x07, "bar in a grey menu, grey on black", {}},
      {0x7F, "white on grey, the background pattern", {.bold = true, .reverse = true}},
      {0x1E, "heading, yellow on blue", {.underline = true}},
      {0x4E, "yellow on red", {.underline = true}},
      {0x4F, "white on red", {}},
      {0xFF, "text in its own background, 15 on 15", {}},
      {0x00, "black on black", {}},
      {0xF0, "blinking black on grey", {.blink = true, .reverse = true}},
      {0x1B, "light cyan on blue", {.bold = true}},
  };
  ColourMap map(0, 0);
  EXPECT_FALSE(map.HasColour());
  EXPECT_TRUE(map.Pairs().empty());
  for (const Case& c : cases) EXPECT_EQ(map.Look(c.attr), c.look) << c.what;
}

}  // namespace
}  // namespace vox
