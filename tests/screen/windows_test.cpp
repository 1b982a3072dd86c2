/*
 * Opens text windows on the fixture's in-memory screen and reads the result back cell by cell,
 * characters through TextAt or CharAt and colours through AttrAt. A WindowPlace gives row, column,
 * width and height, counted from 1 at the top left of the screen. Printing, clearing, colour
 * changes and dividers act on the current window, which OpenWindow or SelectWindow sets, so the
 * order of those calls decides where output lands. Frames are compared either as UTF-8 glyphs or
 * by their character numbers, such as 201 for "╔".
 */
#include <string>

#include "screen_kit_fixture.h"

namespace vox::test {
namespace {

using WindowsTest = ScreenKitTest;

TEST_F(WindowsTest, SingleBoxWithShadowKeepsCharactersUnderTheShadow) {
  // Rows 9-15, columns 49-77.
  kit.OpenWindow(WindowSlot::Menu, {kNoTitle, WindowPlace{9, 49, 29, 7}, attr::kWhiteOnBlue,
                                    WindowStyle{.border = Border::Single, .shadow = true}});
  // The glyphs take several bytes each in UTF-8, while TextAt counts cells: 1 corner + 27 lines +
  // 1 corner make the 29 columns of the window.
  std::string top = "┌";
  for (int i = 0; i < 27; ++i) top += "─";
  EXPECT_EQ(m.TextAt({9, 49}, 29), top + "┐");
  EXPECT_EQ(m.TextAt({12, 49}, 3), "│  ");
  EXPECT_EQ(m.TextAt({12, 76}, 2), " │");
  EXPECT_EQ(m.TextAt({15, 49}, 1), "└");
  EXPECT_EQ(m.TextAt({15, 77}, 1), "┘");
  for (int col = 49; col <= 77; ++col) EXPECT_EQ(m.AttrAt(12, col), attr::kWhiteOnBlue) << col;

  // Shadow: two columns to the right from the second row, one row below
  // shifted right by two; the background characters stay.
  for (int row = 10; row <= 16; ++row)
    for (int col : {78, 79}) {
      // A shadow changes only the colour of a cell. The pattern character 176 from the fixture
      // must still be there, which would fail if the shadow were drawn with blanks.
      EXPECT_EQ(m.AttrAt(row, col), attr::kShadow) << row << "," << col;
      EXPECT_EQ(m.CharAt(row, col), 176);
    }
  for (int col = 51; col <= 79; ++col) EXPECT_EQ(m.AttrAt(16, col), attr::kShadow) << col;
  // These three cells lie just outside the shadow: beside the top row, left of the shadow's first
  // column on the bottom row, and right of its last column.
  EXPECT_EQ(m.AttrAt(9, 78), kBackground);
  EXPECT_EQ(m.AttrAt(16, 50), kBackground);
  EXPECT_EQ(m.AttrAt(10, 80), kBackground);
}

TEST_F(WindowsTest, BorderKindsAndNoShadow) {
  struct Case {
    Border border;
    const char* top;  // first three cells of the top row
    const char* side;
  } cases[] = {
      {Border::None, "   ", " "},
      {Border::Single, "┌──", "│"},
      {Border::Double, "╔══", "║"},
  };
  // Windows stay on the screen when the next one opens, so the background is laid down again for
  // each case. Otherwise the no-shadow checks could read cells left by an earlier case.
  for (const Case& c : cases) {
    m.screen.Fill({1, 1, kScreenCols, kScreenRows}, kShadeChar, kBackground);
    kit.OpenWindow(WindowSlot::Dialog, {kNoTitle, WindowPlace{5, 10, 20, 6}, attr::kYellowOnRed,
                                        WindowStyle{.border = c.border}});
    EXPECT_EQ(m.TextAt({5, 10}, 3), c.top) << static_cast<int>(c.border);
    EXPECT_EQ(m.TextAt({7, 10}, 1), c.side) << static_cast<int>(c.border);
    EXPECT_EQ(m.TextAt({7, 29}, 1), c.side) << static_cast<int>(c.border);
    // Row 5 + 6 - 1 = 10 and column 10 + 20 - 1 = 29 give the bottom right corner, which takes the
    // window colour even when there is no border.
    EXPECT_EQ(m.AttrAt(10, 29), attr::kYellowOnRed) << static_cast<int>(c.border);
    EXPECT_EQ(m.AttrAt(11, 31), kBackground) << static_cast<int>(c.border);  // no shadow
    EXPECT_EQ(m.AttrAt(6, 30), kBackground) << static_cast<int>(c.border);
  }
}

// Centring leaves (80 - 49) / 2 = 15 columns and (25 - 9) / 2 = 8 rows before the window. The
// nine-character title then has (49 - 9) / 2 = 20 cells before it and covers columns 36-44, with
// the border line going on at both sides.
TEST_F(WindowsTest, TitlesOnTheTopBorder) {
  kit.OpenWindow(WindowSlot::Dialog,
                 {CentredTitle(" Voxtrel "), WindowPlace{Centred{}, Centred{}, 49, 9},
                  attr::kWhiteOnRed, WindowStyle{.border = Border::Double, .shadow = true}});
  // Centred on the screen: columns 16-64, rows 9-17.
  EXPECT_EQ(m.CharAt(9, 16), 201);
  EXPECT_EQ(m.CharAt(17, 64), 188);
  EXPECT_EQ(m.TextAt({9, 35}, 11), "═ Voxtrel ═");
  EXPECT_EQ(m.AttrAt(9, 37), attr::kWhiteOnRed);

  // A title that is not centred starts right after the corner and gets no blanks of its own.
  kit.OpenWindow(WindowSlot::List, {WindowTitle{"Left"}, WindowPlace{2, 2, 20, 5},
                                    attr::kWhiteOnBlue, WindowStyle{.border = Border::Single}});
  EXPECT_EQ(m.TextAt({2, 2}, 6), "┌Left─");
}

// With titleInside the title takes the first inside row and a divider the second, so window row 0
// is the divider instead of the top border. A window row r is then screen row top + 2 + r, here 11
// + r.
TEST_F(WindowsTest, TitleRowStyleHasDividerAndShiftsRows) {
  kit.OpenWindow(WindowSlot::List,
                 {CentredTitle("ENTER=dial  F1=options  ESC=done"), WindowPlace{9, 2, 40, 14},
                  attr::kWhiteOnBlue,
                  WindowStyle{.border = Border::Double, .shadow = true, .titleInside = true}});
  EXPECT_EQ(m.TextAt({9, 2}, 2), "╔═");
  // The title has 32 characters in 38 inside columns, which leaves 3 blanks on each side.
  EXPECT_EQ(m.TextAt({10, 2}, 40), "║   ENTER=dial  F1=options  ESC=done   ║");
  EXPECT_EQ(m.CharAt(11, 2), 204);  // ╠
  EXPECT_EQ(m.CharAt(11, 20), 205);
  EXPECT_EQ(m.CharAt(11, 41), 185);  // ╣

  // Row 11 is screen row 9 + 2 + 11 = 22. The 18 characters leave 10 border cells on each side,
  // and those keep their line glyphs.
  kit.PrintInWindow(" Total entries: 5 ", 11, Centred{});  // on the bottom border
  EXPECT_EQ(m.TextAt({22, 2}, 40), "╚══════════ Total entries: 5 ══════════╝");
  kit.PrintInWindow("first", 1, 1);
  EXPECT_EQ(m.TextAt({12, 3}, 5), "first");
  kit.PrintInWindow("div", 0, 2);
  EXPECT_EQ(m.TextAt({11, 4}, 3), "div");

  kit.OpenWindow(WindowSlot::Menu,
                 {WindowTitle{"Menu"}, WindowPlace{5, 50, 20, 8}, attr::kWhiteOnRed,
                  WindowStyle{.border = Border::Single, .titleInside = true}});
  EXPECT_EQ(m.TextAt({6, 50}, 6), "│Menu ");
  EXPECT_EQ(m.TextAt({7, 50}, 3), "├──");
  EXPECT_EQ(m.CharAt(7, 69), 180);
}

// Maps window coordinates to screen cells for a window on rows 5-12 and columns 10-29. Without a
// title row, row r lands on 5 + r and column c on 10 + c; a title row adds 2 to the row. Centring
// counts the inside columns only, so a shadow does not move the text: "Version 3.00" has (18 - 12)
// / 2 = 3 blanks before it and starts in column 14.
TEST_F(WindowsTest, PrintInWindowCoordinates) {
  constexpr WindowStyle kDouble{.border = Border::Double};
  constexpr WindowStyle kTitled{.border = Border::Double, .titleInside = true};
  constexpr WindowStyle kShadowed{.border = Border::Double, .shadow = true};
  struct Case {
    WindowStyle style;
    Position row, col;
    const char* text;
    int screenRow, screenCol;
  } cases[] = {
      {kDouble, 0, 1, "top", 5, 11},           // the top border
      {kDouble, 1, 1, "one", 6, 11},           // first inside row
      {kDouble, 7, 2, "bottom", 12, 12},       // height-1: the bottom border
      {kDouble, 1, Centred{}, "abcd", 6, 18},  // (18 - 4) / 2 = 7 blanks before
      {kDouble, Centred{}, 1, "mid", 8, 11},   // middle of inside rows 1..6
      {kTitled, 0, 1, "div", 7, 11},           // with a title row, row 0 is the divider
      {kTitled, 1, 1, "one", 8, 11},
      {kTitled, 5, 1, "bottom", 12, 11},  // height-3: the bottom border
      {kShadowed, 1, Centred{}, "Version 3.00", 6, 14},
  };
  for (const Case& c : cases) {
    m.screen.Fill({1, 1, kScreenCols, kScreenRows}, kShadeChar, kBackground);
    kit.OpenWindow(WindowSlot::Dialog,
                   {kNoTitle, WindowPlace{5, 10, 20, 8}, attr::kWhiteOnBlue, c.style});
    // The colour is changed after the window is drawn, so the check below tells printed cells from
    // those the window was filled with.
    kit.SetWindowColour(attr::kYellowOnBlue);
    kit.PrintInWindow(c.text, c.row, c.col);
    const std::string text = c.text;
    EXPECT_EQ(m.TextAt({c.screenRow, c.screenCol}, static_cast<int>(text.size())), text) << c.text;
    EXPECT_EQ(m.AttrAt(c.screenRow, c.screenCol), attr::kYellowOnBlue) << c.text;
  }
}

TEST_F(WindowsTest, PrintingStopsAtTheRightInsideEdge) {
  // Inside columns 11-20.
  kit.OpenWindow(WindowSlot::Dialog, {kNoTitle, WindowPlace{5, 10, 12, 5}, attr::kWhiteOnBlue,
                                      WindowStyle{.border = Border::Single}});
  // Column 3 is screen column 13, so eight characters fit up to column 20. The rest is cut off
  // rather than wrapped, and the side stays whole.
  kit.PrintInWindow("0123456789ABCDEF", 1, 3);
  EXPECT_EQ(m.TextAt({6, 10}, 12), "│  01234567│");
  kit.PrintInWindow("0123456789ABCDEF", 4, 3);  // the bottom border keeps its corner
  EXPECT_EQ(m.TextAt({9, 10}, 12), "└──01234567┘");
  kit.PrintInWindow("xyz", 9, 1);  // below the window: nothing
  EXPECT_EQ(m.CharAt(14, 11), 176);
}

TEST_F(WindowsTest, DroppedWindowStaysOnScreenAndPrintingGoesToTheScreen) {
  kit.OpenWindow(WindowSlot::Dialog, {kNoTitle, WindowPlace{5, 10, 20, 8}, attr::kWhiteOnBlue,
                                      WindowStyle{.border = Border::Double}});
  kit.OpenWindow(WindowSlot::List, {kNoTitle, WindowPlace{3, 3, 10, 4}, attr::kYellowOnRed,
                                    WindowStyle{.border = Border::Single}});
  // Dropping the current window leaves its cells as they are and does not make the earlier Dialog
  // window current again; that takes the SelectWindow call below.
  kit.DropWindow(WindowSlot::List);
  EXPECT_EQ(m.CharAt(3, 3), 218);
  EXPECT_EQ(m.AttrAt(4, 5), attr::kYellowOnRed);
  kit.PrintInWindow("screen", 20, 5);  // no current window: screen coordinates
  EXPECT_EQ(m.TextAt({20, 5}, 6), "screen");
  kit.SelectWindow(WindowSlot::Dialog);
  kit.PrintInWindow("one", 1, 1);
  EXPECT_EQ(m.TextAt({6, 11}, 3), "one");
  // The window comes back with its own colour, not that of the window opened after it.
  EXPECT_EQ(m.AttrAt(6, 11), attr::kWhiteOnBlue);
  // A slot number outside the enumeration must throw instead of reaching a slot that does not
  // exist.
  EXPECT_THROW(kit.OpenWindow(static_cast<WindowSlot>(4),
                              {kNoTitle, WindowPlace{1, 1, 5, 5}, attr::kGreyOnBlack,
                               WindowStyle{.border = Border::Single}}),
               std::out_of_range);
}

// The end pieces depend on both the window's border and the divider's kind, so mixed pairs have
// joints of their own, such as 198 for a single side meeting a double line. A divider of kind None
// blanks the row but keeps the sides, and a window without a border gets blanks at the ends.
TEST_F(WindowsTest, DividersJoinTheSides) {
  struct Case {
    Border border, kind;  // of the window, of the divider
    uint8_t left, line, right;
  } cases[] = {
      {Border::Single, Border::Single, 195, 196, 180},
      {Border::Single, Border::Double, 198, 205, 181},
      {Border::Double, Border::Single, 199, 196, 182},
      {Border::Double, Border::Double, 204, 205, 185},
      {Border::Single, Border::None, 179, ' ', 179},
      {Border::None, Border::Single, ' ', 196, ' '},
  };
  for (const Case& c : cases) {
    // Each case reopens the same slot at the same place, so the new window covers the divider
    // drawn before it.
    kit.OpenWindow(WindowSlot::Menu, {kNoTitle, WindowPlace{9, 49, 29, 7}, attr::kWhiteOnBlue,
                                      WindowStyle{.border = c.border, .shadow = true}});
    kit.DrawDivider(2, c.kind);
    EXPECT_EQ(m.CharAt(11, 49), c.left)
        << static_cast<int>(c.border) << "/" << static_cast<int>(c.kind);
    EXPECT_EQ(m.CharAt(11, 60), c.line)
        << static_cast<int>(c.border) << "/" << static_cast<int>(c.kind);
    EXPECT_EQ(m.CharAt(11, 77), c.right)
        << static_cast<int>(c.border) << "/" << static_cast<int>(c.kind);
  }
}

// Clearing fills the rows below the divider with blanks in the current colour. The title, the
// divider and the sides keep their characters, and the title keeps its old colour too. Window row
// 3 is screen row 9 + 2 + 3 = 14, where the text was printed.
TEST_F(WindowsTest, ClearWindowKeepsTheTitleRow) {
  kit.OpenWindow(WindowSlot::List,
                 {CentredTitle("Title"), WindowPlace{9, 2, 40, 14}, attr::kWhiteOnBlue,
                  WindowStyle{.border = Border::Double, .shadow = true, .titleInside = true}});
  kit.PrintInWindow("some text", 3, 1);
  kit.SetWindowColour(attr::kWhiteOnRed);
  kit.ClearWindow();
  EXPECT_EQ(m.TextAt({14, 3}, 9), "         ");
  EXPECT_EQ(m.AttrAt(14, 3), attr::kWhiteOnRed);
  EXPECT_EQ(m.TextAt({10, 19}, 5), "Title");
  EXPECT_EQ(m.AttrAt(10, 19), attr::kWhiteOnBlue);
  EXPECT_EQ(m.CharAt(11, 2), 204);
  EXPECT_EQ(m.CharAt(14, 2), 186);
}

}  // namespace
}  // namespace vox::test
