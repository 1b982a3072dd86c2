#include <string>
#include <vector>

#include "screen_kit_fixture.h"

namespace vox::test {
namespace {

const std::string kMark(1, '\x10');

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> items;
  for (int i = 1; i <= count; ++i) items.push_back("Item" + std::to_string(100 + i).substr(1));
  return items;
}

// The main screen's list window: ten list rows on screen rows 12 to 21,
// inside columns 3 to 40.
class PickListTest : public ScreenKitTest {
 protected:
  PickListTest() {
    kit.OpenWindow(slot::kList, "@Title", 9, 2, 40, 14, attr::kWhiteOnBlue,
                   style::kDoubleBorder + style::kShadow + style::kTitleInside);
    kit.SetPickKeys("ER15890MCT", "");
  }

  int Run(std::string mode = "M", bool hScroll = true, int backTab = keycode::kShiftTab) {
    lastMode = std::move(mode);
    return kit.RunPickList(items, infos, lastMode, pos, backTab, hScroll);
  }

  std::vector<std::string> items = Numbered(25);
  std::vector<std::string> infos;
  PickPosition pos;
  std::string lastMode;
};

TEST_F(PickListTest, BarMovementAndScrolling) {
  struct Case {
    const char* name;
    PickPosition start;
    std::vector<KeyEvent> keys;
    int current, barRow;
  } cases[] = {
      {"down within page", {1, 1, 0}, {key::kDown, key::kDown, key::kDown}, 4, 4},
      {"down past the bottom scrolls", {9, 9, 0}, {key::kDown, key::kDown, key::kDown}, 12, 10},
      {"up at the top stays", {1, 1, 0}, {key::kUp}, 1, 1},
      {"up past the top scrolls", {11, 1, 0}, {key::kUp}, 10, 1},
      {"page down keeps the bar row", {5, 5, 0}, {key::kPgDn}, 15, 5},
      {"page down to the end", {5, 5, 0}, {key::kPgDn, key::kPgDn, key::kPgDn}, 25, 10},
      {"page up", {25, 10, 0}, {key::kPgUp}, 15, 10},
      {"page up at the start", {3, 3, 0}, {key::kPgUp}, 1, 1},
      {"end", {2, 2, 0}, {key::kEnd}, 25, 10},
      {"home", {20, 5, 0}, {key::kHome}, 1, 1},
      {"caller's position beyond the list", {30, 3, 0}, {}, 25, 10},
      {"bar row leaving blank rows below", {20, 1, 0}, {}, 20, 5},
      {"bar row above the item", {2, 7, 0}, {}, 2, 2},
  };
  for (const Case& c : cases) {
    pos = c.start;
    for (const KeyEvent& k : c.keys) m.keys.Press(k);
    m.keys.Press(key::kEsc);
    EXPECT_EQ(Run(), 27) << c.name;
    EXPECT_EQ(pos.current, c.current) << c.name;
    EXPECT_EQ(pos.barRow, c.barRow) << c.name;
    // The screen agrees: the bar item stands on its row in the bar colour.
    const int barScreenRow = 11 + c.barRow;
    EXPECT_EQ(m.TextAt(barScreenRow, 3, 7), " " + items[c.current - 1]) << c.name;
    EXPECT_EQ(m.AttrAt(barScreenRow, 3), 0x71) << c.name;
    EXPECT_EQ(m.AttrAt(barScreenRow, 40), 0x71) << c.name;
    EXPECT_EQ(m.AttrAt(c.barRow == 1 ? 13 : 12, 3), 31) << c.name;
    EXPECT_EQ(m.TextAt(12, 4, 6), items[c.current - c.barRow]) << c.name;
  }
}

TEST_F(PickListTest, PositionIsKeptBetweenRuns) {
  Press({key::kEnd, key::kUp, key::kUp, key::kEnter});
  EXPECT_EQ(Run(), 13);
  EXPECT_EQ(pos.current, 23);
  EXPECT_EQ(pos.barRow, 8);
  m.screen.Fill(12, 3, 38, 10, '?', attr::kGreyOnBlack);
  Press({key::kEsc});
  Run();
  EXPECT_EQ(m.TextAt(12, 4, 6), "Item16");
  EXPECT_EQ(m.TextAt(19, 4, 6), "Item23");
  EXPECT_EQ(m.AttrAt(19, 4), 0x71);
}

TEST_F(PickListTest, ShortListLeavesBlankRows) {
  items = {"one", "two"};
  Press({key::kEsc});
  Run();
  EXPECT_EQ(m.TextAt(12, 3, 38), " one" + std::string(34, ' '));
  EXPECT_EQ(m.TextAt(14, 3, 38), std::string(38, ' '));
  EXPECT_EQ(m.AttrAt(14, 3), 31);
}

TEST_F(PickListTest, LetterJumpsToTheNextMatchIgnoringCaseAndWrapping) {
  items = {"Smith", "adams", "Baker", "sam", "Bob"};
  struct Case {
    const char* typed;
    int current;
    int beeps;
  } cases[] = {
      {"s", 4, 0}, {"ss", 1, 0}, {"b", 3, 0}, {"bb", 5, 0}, {"BBB", 3, 0},
      {"A", 2, 0}, {"aa", 2, 0}, {"z", 1, 1}, {"bz", 3, 1},
  };
  for (const Case& c : cases) {
    pos = {};
    m.speaker.beeps = 0;
    Type(c.typed);
    Press({key::kEsc});
    Run("");
    EXPECT_EQ(pos.current, c.current) << c.typed;
    EXPECT_EQ(m.speaker.beeps, c.beeps) << c.typed;
  }
}

TEST_F(PickListTest, MarkingKeysAndTheMarksString) {
  items = Numbered(5);
  const std::string M = kMark, B = " ";
  struct Case {
    const char* name;
    std::string marksIn;
    std::vector<KeyEvent> keys;
    std::string marksOut;
    int current;
  } cases[] = {
      {"plus marks and moves down", "", {KeyEvent::Plain('+'), KeyEvent::Plain('+')},
       M + M + B + B + B, 3},
      {"Ins marks", "", {key::kIns, key::kDown, key::kIns}, M + B + M + B + B, 4},
      {"minus unmarks", M + M + M + M + M, {KeyEvent::Plain('-')}, B + M + M + M + M, 2},
      {"Del unmarks", B + M + B + B + B, {key::kDown, key::kDel}, "", 3},
      {"last item stays put", "", {key::kEnd, KeyEvent::Plain('+')}, B + B + B + B + M, 5},
      {"space marks all when some unmarked", B + M + B + B + B, {key::kSpace},
       M + M + M + M + M, 1},
      {"space clears all when all marked", M + M + M + M + M, {key::kSpace}, "", 1},
      {"Ctrl-P like space", "", {key::kCtrlP}, M + M + M + M + M, 1},
      {"marks of another length are dropped", M + M, {key::kDown, KeyEvent::Plain('+')},
       B + M + B + B + B, 3},
      {"nothing typed hands the marks back", B + B + M + B + B, {}, B + B + M + B + B, 1},
  };
  for (const Case& c : cases) {
    pos = {};
    kit.SetPickKeys("ER15890MCT", c.marksIn);
    for (const KeyEvent& k : c.keys) m.keys.Press(k);
    Press({key::kEsc});
    EXPECT_EQ(Run("M"), 27) << c.name;
    EXPECT_EQ(lastMode, c.marksOut) << c.name;
    EXPECT_EQ(pos.current, c.current) << c.name;
  }
}

TEST_F(PickListTest, MarksAreShownInTheFirstColumn) {
  items = Numbered(3);
  kit.SetPickKeys("E", kMark + " " + kMark);
  Press({key::kEsc});
  Run("");
  EXPECT_EQ(m.TextAt(12, 3, 7), "►Item01");
  EXPECT_EQ(m.TextAt(13, 3, 7), " Item02");
  EXPECT_EQ(m.TextAt(14, 3, 7), "►Item03");
}

TEST_F(PickListTest, WithoutMarkingModeMarkKeysDoNothing) {
  Press({KeyEvent::Plain('+'), key::kIns, key::kSpace, key::kEsc});
  EXPECT_EQ(Run(""), 27);
  EXPECT_EQ(lastMode, "");
  EXPECT_EQ(pos.current, 1);
  EXPECT_EQ(m.CharAt(12, 3), ' ');
  EXPECT_EQ(m.speaker.beeps, 3);  // refused keys
}

TEST_F(PickListTest, ExitKeys) {
  struct Case {
    const char* pickKeys;
    KeyEvent key;
    int code;
    int beeps;  // keys refused before Esc ends the list
  } cases[] = {
      {"ER15890MCT", key::F(1), 1, 0},     {"ER15890MCT", key::F(5), 5, 0},
      {"ER15890MCT", key::F(8), 8, 0},     {"ER15890MCT", key::F(9), 9, 0},
      {"ER15890MCT", key::F(10), 10, 0},   {"ER15890MCT", key::kEnter, 13, 0},
      {"ER15890MCT", key::kEsc, 27, 0},    {"ER15890MCT", key::kTab, 15, 0},
      {"ER15890MCT", key::kShiftTab, 14, 0}, {"ER15890MCT", key::F(2), 27, 1},
      {"ERMC", key::kTab, 27, 1},          {"ERMC", key::F(1), 27, 1},
      {"E05MC", key::F(10), 10, 0},        {"E05MC", key::kEnter, 27, 1},
      {"", key::kShiftTab, 14, 0},
  };
  for (const Case& c : cases) {
    kit.SetPickKeys(c.pickKeys, "");
    m.speaker.beeps = 0;
    m.keys.Press(c.key);
    Press({key::kEsc});
    const int code = Run();
    if (c.key == key::kEsc || code != 27) m.keys.FlushKeys();  // the Esc not needed
    EXPECT_EQ(code, c.code) << c.pickKeys << " " << int(c.key.code);
    EXPECT_EQ(m.speaker.beeps, c.beeps) << c.pickKeys << " " << int(c.key.code);
  }
}

TEST_F(PickListTest, ShiftTabGivesTheCallersCode) {
  Press({key::kShiftTab});
  EXPECT_EQ(Run("M", true, 0), 0);
}

TEST_F(PickListTest, RefusedKeysAreSilentWhenBeepingIsOff) {
  kit.StartScreenKit(false, attr::kShadow);
  Press({key::F(2), key::kEsc});
  Run();
  EXPECT_EQ(m.speaker.beeps, 0);
}

TEST_F(PickListTest, ViewModeDrawsAndReturnsAtOnce) {
  Press({key::kDown});
  pos = {3, 3, 0};
  EXPECT_EQ(Run("V"), 0);
  EXPECT_EQ(m.keys.Remaining(), 1u);
  EXPECT_EQ(lastMode, "V");
  EXPECT_EQ(m.TextAt(14, 4, 6), "Item03");
  EXPECT_EQ(m.AttrAt(14, 4), 0x71);
}

TEST_F(PickListTest, InfoLineShowsTheBarItemsText) {
  infos = {"note one", "note two", std::string(90, 'x')};
  kit.OpenInfoLine(kStatusLine, 1, kScreenCols, attr::kStatusRow);
  Press({key::kDown});
  EXPECT_THROW(Run(), ScriptEnded);
  EXPECT_EQ(m.TextAt(25, 1, 80), "note two" + std::string(72, ' '));
  EXPECT_EQ(m.AttrAt(25, 80), 31);
  Press({key::kDown});
  EXPECT_THROW(Run(), ScriptEnded);
  EXPECT_EQ(m.TextAt(25, 1, 80), std::string(80, 'x'));
  Press({key::kDown});  // no info text for item 4
  EXPECT_THROW(Run(), ScriptEnded);
  EXPECT_EQ(m.TextAt(25, 1, 80), std::string(80, ' '));

  kit.CloseInfoLine();
  m.screen.Fill(kStatusLine, 1, kScreenCols, 1, kShadeChar, kBackground);
  Press({key::kUp, key::kEsc});
  Run();
  EXPECT_EQ(m.CharAt(25, 1), 176);
  EXPECT_EQ(m.AttrAt(25, 1), kBackground);
}

TEST_F(PickListTest, SidewaysScrolling) {
  items = {std::string("0123456789") + std::string(35, 'a'), "short"};  // 45 characters
  // 37 columns for the text after the mark column: at most 8 to the right.
  struct Case {
    bool hScroll;
    int startOffset;
    std::vector<KeyEvent> keys;
    int offset;
  } cases[] = {
      {true, 0, {key::kRight, key::kRight, key::kRight}, 3},
      {true, 0, std::vector<KeyEvent>(12, key::kRight), 8},
      {true, 2, {key::kLeft, key::kLeft, key::kLeft}, 0},
      {true, 20, {}, 8},
      {false, 0, {key::kRight}, 0},
      {false, 5, {}, 0},
  };
  for (const Case& c : cases) {
    pos = {1, 1, c.startOffset};
    for (const KeyEvent& k : c.keys) m.keys.Press(k);
    Press({key::kEsc});
    Run("M", c.hScroll);
    EXPECT_EQ(pos.hOffset, c.offset);
    const std::string shown = items[0].substr(static_cast<size_t>(c.offset), 5);
    EXPECT_EQ(m.TextAt(12, 4, 5), shown);
    EXPECT_EQ(m.TextAt(13, 4, 5), std::string("short").substr(std::min(c.offset, 5)) +
                                      std::string(static_cast<size_t>(std::min(c.offset, 5)), ' '));
  }
}

TEST_F(PickListTest, MouseClicks) {
  struct Case {
    const char* pickKeys;
    KeyEvent click;
    int code;  // 27: the click did not pick, Esc ended the list
    int current;
  } cases[] = {
      {"ERMC", KeyEvent::Click(14, 10), 27, 3},
      {"ERMC", KeyEvent::DoubleClick(15, 10), 13, 4},
      {"ERM", KeyEvent::Click(16, 40), 13, 5},
      {"ER", KeyEvent::Click(14, 10), 27, 1},
      {"ER", KeyEvent::DoubleClick(14, 10), 27, 1},
      {"ERMC", KeyEvent::DoubleClick(14, 2), 27, 1},   // on the border
      {"ERMC", KeyEvent::DoubleClick(11, 10), 27, 1},  // on the divider
      {"ERMC", KeyEvent::DoubleClick(22, 10), 27, 1},  // on the bottom border
  };
  for (const Case& c : cases) {
    kit.SetPickKeys(c.pickKeys, "");
    pos = {};
    m.keys.Press(c.click);
    Press({key::kEsc});
    const int code = Run();
    m.keys.FlushKeys();
    EXPECT_EQ(code, c.code) << c.pickKeys << " " << c.click.row << "," << c.click.col;
    EXPECT_EQ(pos.current, c.current) << c.pickKeys << " " << c.click.row << "," << c.click.col;
  }
  items = Numbered(3);
  kit.SetPickKeys("ERMC", "");
  Press({KeyEvent::DoubleClick(17, 10), key::kEsc});  // below the last item
  EXPECT_EQ(Run(), 27);
}

TEST_F(PickListTest, EmptyListStillEndsOnItsKeys) {
  items.clear();
  Press({key::kDown, KeyEvent::Plain('+'), key::kSpace, KeyEvent::Plain('a'), key::kEnter});
  EXPECT_EQ(Run(), 13);
  EXPECT_EQ(lastMode, "");
  EXPECT_EQ(m.TextAt(12, 3, 38), std::string(38, ' '));
}

TEST_F(PickListTest, WindowWithoutTitleRowUsesAllInsideRows) {
  // Inside rows 16-21.
  kit.OpenWindow(slot::kMenu, "@ Sort ", 15, 49, 29, 8, attr::kWhiteOnGrey,
                 style::kDoubleBorder + style::kShadow);
  kit.SetWindowColour(attr::kBlackOnGrey);
  items = Numbered(6);
  Press({key::kEnd, key::kEsc});
  Run("");
  EXPECT_EQ(m.TextAt(16, 51, 6), "Item01");
  EXPECT_EQ(m.AttrAt(16, 51), 112);
  EXPECT_EQ(m.TextAt(21, 51, 6), "Item06");
  EXPECT_EQ(m.AttrAt(21, 51), 0x07);
  EXPECT_EQ(m.CharAt(22, 49), 200);
  EXPECT_EQ(pos.barRow, 6);
}

TEST_F(PickListTest, BarColourIsTheWindowColourReversedUnlessChosen) {
  struct Case {
    uint8_t windowColour;
    int chosen;
    uint8_t bar;
  } cases[] = {
      {attr::kWhiteOnBlue, 0, 0x71},
      {attr::kWhiteOnRed, 0, 0x74},
      {attr::kBlackOnGrey, 0, 0x07},
      {Attribute(Colour::Black, Colour::White), 0, 0x0F},
      {attr::kWhiteOnRed, attr::kBlackOnGrey, 112},
  };
  for (const Case& c : cases) {
    kit.SetWindowColour(c.windowColour);
    kit.SetPickKeys("E", "", c.chosen);
    pos = {};
    Press({key::kDown, key::kEsc});
    Run("");
    EXPECT_EQ(m.AttrAt(13, 3), c.bar) << int(c.windowColour) << "/" << c.chosen;
    EXPECT_EQ(m.AttrAt(12, 3), c.windowColour) << int(c.windowColour) << "/" << c.chosen;
  }
}

}  // namespace
}  // namespace vox::test
