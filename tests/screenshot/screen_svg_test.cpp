#include "screenshot/screen_svg.h"

#include <gtest/gtest.h>

#include <string>

namespace vox::shot {
namespace {

size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(ScreenSvg, DrawsCellsInTheirColoursAndGlyphsOnTheirCells) {
  TextScreen screen;
  screen.Clear(0x1F);  // white on blue
  screen.ShowCursor(false);
  screen.PutText(2, 3, "a<&>", 0x1E);  // yellow on blue
  screen.Put(3, 80, 0xB3, 0x4F);       // "│" white on red, the last column
  screen.Put(25, 1, 219, 0x0A);        // a full block in bright green on black
  screen.Put(5, 5, 0x10, 0x9F);        // blink bit set: the background stays blue
  const std::string svg = ScreenToSvg(screen);

  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("width=\"720\" height=\"400\""), std::string::npos);
  // One rectangle per run of a background on a row: 25 whole rows, except
  // row 3 (blue, then red in column 80) and row 25 (black, then blue).
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"32\" width=\"711\" height=\"16\" fill=\"#0000AA\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"711\" y=\"32\" width=\"9\" height=\"16\" fill=\"#AA0000\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"384\" width=\"9\" height=\"16\" fill=\"#55FF55\"/>"),
            std::string::npos);
  EXPECT_EQ(Count(svg, "fill=\"#0000AA\"/>"), 25u);
  // Each glyph on its own cell, escaped for XML, in its foreground colour.
  EXPECT_NE(
      svg.find(
          "<g fill=\"#FFFF55\"><text x=\"18\" y=\"28\">a</text><text x=\"27\" y=\"28\">&lt;</text>"
          "<text x=\"36\" y=\"28\">&amp;</text><text x=\"45\" y=\"28\">&gt;</text></g>"),
      std::string::npos);
  EXPECT_NE(svg.find("<text x=\"711\" y=\"44\">\u2502</text>"), std::string::npos);
  EXPECT_NE(svg.find("<text x=\"36\" y=\"76\">\u25BA</text>"), std::string::npos);
  EXPECT_EQ(Count(svg, "<text"), 6u);  // blanks draw nothing
}

TEST(ScreenSvg, ShowsAVisibleCursorAsAnUnderline) {
  TextScreen screen;
  screen.Clear(0x07);
  screen.SetCursor(22, 1);
  screen.ShowCursor(true);
  EXPECT_NE(ScreenToSvg(screen).find(
                "<rect x=\"0\" y=\"349\" width=\"9\" height=\"2\" fill=\"#AAAAAA\"/>"),
            std::string::npos);
  screen.ShowCursor(false);
  EXPECT_EQ(ScreenToSvg(screen).find("height=\"2\""), std::string::npos);
}

}  // namespace
}  // namespace vox::shot
