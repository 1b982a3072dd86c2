/*
 * Runs the scrolling pick list in a window on a fake screen, with keys and clicks queued in
 * advance, and checks the returned key, the marks, the position and the cells drawn. The position
 * goes in and out by reference and lasts from run to run, so tests set it back where they need a
 * fresh start. Esc or another exit key usually closes the script; without one the run ends in
 * ScriptEnded with the list still on the screen.
 */
#include <string>
#include <vector>

#include "screen_kit_fixture.h"

namespace vox::test {
namespace {

// The screen shows this character as ►, which is how the test of the mark column spells it.
const std::string kMark(1, '\x10');
// The bar in a white-on-blue window: the colours swapped, the bright white a plain grey.
constexpr uint8_t kBarOnBlue = Attribute(Colour::Blue, Colour::Grey);

// Marks written as the program's mark string: kMark or a blank per item.
std::vector<bool> Marks(const std::string& text) {
  // An empty string gives an empty vector, which is also what the list returns when no item is
  // marked.
  std::vector<bool> marks;
  for (char c : text) marks.push_back(std::string(1, c) == kMark);
  return marks;
}

// The main screen's list: its exit keys, marking, the double click.
PickOptions MainListOptions() {
  PickOptions options;
  // Shift-Tab is missing here on purpose of the tests' key table: it ends the list without being
  // named.
  options.exitKeys = {Key::Esc, Key::Enter, Key::F1, Key::F5, Key::F8, Key::F9, Key::F10, Key::Tab};
  options.mouse = MousePick::DoubleClick;
  options.marking = true;
  options.hScroll = true;
  return options;
}

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> items;
  // Adding 100 and dropping the first digit keeps two digits: 7 becomes 107, then 07. This holds
  // up to 99 items.
  for (int i = 1; i <= count; ++i) items.push_back("Item" + std::to_string(100 + i).substr(1));
  return items;
}

// The main screen's list window: ten list rows on screen rows 12 to 21,
// inside columns 3 to 40.
class PickListTest : public ScreenKitTest {
 protected:
  PickListTest() {
    // The window takes rows 9 to 22 and columns 2 to 41. Inside the border, the title and its
    // divider use rows 10 and 11, so list row n stands on screen row 11 + n.
    kit.OpenWindow(WindowSlot::List,
                   {CentredTitle("Title"), WindowPlace{9, 2, 40, 14}, attr::kWhiteOnBlue,
                    WindowStyle{.border = Border::Double, .shadow = true, .titleInside = true}});
  }

  Key Run() {
    // The whole result is kept so that a test can look at the marks after checking the key.
    result = kit.RunPickList(items, infos, options, pos);
    return result.key;
  }
  Key RunWithoutMarking() {
    // This stays off for later runs in the same test.
    options.marking = false;
    return Run();
  }

  // With 25 items and ten rows the list has to scroll, and the last page begins at item 16.
  std::vector<std::string> items = Numbered(25);
  std::vector<std::string> infos;
  PickOptions options = MainListOptions();
  PickPosition pos;
  PickResult result;
};

TEST_F(PickListTest, BarMovementAndScrolling) {
  struct Case {
    const char* name;
    // The values are item, bar row and sideways offset, the first two counted from 1. A position
    // that does not fit is put right: item 20 on row 1 would leave blank rows below item 25, so
    // the page starts at 16 and the bar goes to row 5. Item 2 cannot stand on row 7, so it goes to
    // row 2.
    PickPosition start;
    std::vector<KeyEvent> keys;
    // Paging moves ten items and keeps the bar row while it can: 5 goes to 15 on row 5. The next
    // page reaches 25, the end of the list, where the bar must drop to row 10.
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
    EXPECT_EQ(Run(), Key::Esc) << c.name;
    EXPECT_EQ(pos.current, c.current) << c.name;
    EXPECT_EQ(pos.barRow, c.barRow) << c.name;
    // The screen agrees: the bar item stands on its row in the bar colour.
    const int barScreenRow = 11 + c.barRow;
    EXPECT_EQ(m.TextAt({barScreenRow, 3}, 7), " " + items[c.current - 1]) << c.name;
    EXPECT_EQ(m.AttrAt(barScreenRow, 3), kBarOnBlue) << c.name;
    EXPECT_EQ(m.AttrAt(barScreenRow, 40), kBarOnBlue) << c.name;
    // A row without the bar keeps the window colour; row 13 is looked at when the bar itself is on
    // row 12.
    EXPECT_EQ(m.AttrAt(c.barRow == 1 ? 13 : 12, 3), attr::kWhiteOnBlue) << c.name;
    // The index of the top item, counted from 0, is current minus barRow: item 12 on row 10 means
    // items[2], Item03.
    EXPECT_EQ(m.TextAt({12, 4}, 6), items[c.current - c.barRow]) << c.name;
  }
}

TEST_F(PickListTest, PositionIsKeptBetweenRuns) {
  // End goes to item 25 on row 10, and two steps up leave item 23 on row 8, with item 16 still at
  // the top.
  Press({key::kEnd, key::kUp, key::kUp, key::kEnter});
  EXPECT_EQ(Run(), Key::Enter);
  EXPECT_EQ(pos.current, 23);
  EXPECT_EQ(pos.barRow, 8);
  // Spoiling the list area shows that the next run draws every row anew instead of trusting what
  // is on the screen.
  m.screen.Fill({12, 3, 38, 10}, '?', attr::kGreyOnBlack);
  Press({key::kEsc});
  Run();
  EXPECT_EQ(m.TextAt({12, 4}, 6), "Item16");
  EXPECT_EQ(m.TextAt({19, 4}, 6), "Item23");
  EXPECT_EQ(m.AttrAt(19, 4), kBarOnBlue);
}

TEST_F(PickListTest, ShortListLeavesBlankRows) {
  items = {"one", "two"};
  Press({key::kEsc});
  Run();
  EXPECT_EQ(m.TextAt({12, 3}, 38), " one" + std::string(34, ' '));
  // Rows below the last item are blanked in the window colour, so nothing of a longer list could
  // remain there.
  EXPECT_EQ(m.TextAt({14, 3}, 38), std::string(38, ' '));
  EXPECT_EQ(m.AttrAt(14, 3), attr::kWhiteOnBlue);
}

TEST_F(PickListTest, LetterJumpsToTheNextMatchIgnoringCaseAndWrapping) {
  // The search begins after the current item and wraps. From Smith, s finds sam and a second s
  // comes back to Smith. With adams as the only match, a second a stays on it without a beep; a
  // letter that matches nothing beeps and leaves the bar alone.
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
    RunWithoutMarking();
    EXPECT_EQ(pos.current, c.current) << c.typed;
    EXPECT_EQ(m.speaker.beeps, c.beeps) << c.typed;
  }
}

TEST_F(PickListTest, MarkingKeysAndTheMarks) {
  items = Numbered(5);
  const std::string mark = kMark, blank = " ";
  struct Case {
    const char* name;
    // The marks handed in need one entry per item. Two marks for five items are dropped as a
    // whole, so only the item marked afterwards comes back.
    std::string marksIn;
    // Plus, minus, Ins and Del change the bar item and step down, except on the last item. Space
    // and Ctrl-P act on the whole list: they mark all if one is unmarked, otherwise clear all, and
    // leave the bar where it is.
    std::vector<KeyEvent> keys;
    std::string marksOut;
    int current;
  } cases[] = {
      {"plus marks and moves down",
       "",
       {KeyEvent::Plain('+'), KeyEvent::Plain('+')},
       mark + mark + blank + blank + blank,
       3},
      {"Ins marks", "", {key::kIns, key::kDown, key::kIns}, mark + blank + mark + blank + blank, 4},
      {"minus unmarks",
       mark + mark + mark + mark + mark,
       {KeyEvent::Plain('-')},
       blank + mark + mark + mark + mark,
       2},
      {"Del unmarks", blank + mark + blank + blank + blank, {key::kDown, key::kDel}, "", 3},
      {"last item stays put",
       "",
       {key::kEnd, KeyEvent::Plain('+')},
       blank + blank + blank + blank + mark,
       5},
      {"space marks all when some unmarked",
       blank + mark + blank + blank + blank,
       {key::kSpace},
       mark + mark + mark + mark + mark,
       1},
      {"space clears all when all marked", mark + mark + mark + mark + mark, {key::kSpace}, "", 1},
      {"Ctrl-P like space", "", {key::kCtrlP}, mark + mark + mark + mark + mark, 1},
      {"marks of another length are dropped",
       mark + mark,
       {key::kDown, KeyEvent::Plain('+')},
       blank + mark + blank + blank + blank,
       3},
      {"nothing typed hands the marks back",
       blank + blank + mark + blank + blank,
       {},
       blank + blank + mark + blank + blank,
       1},
  };
  for (const Case& c : cases) {
    pos = {};
    options.marks = Marks(c.marksIn);
    for (const KeyEvent& k : c.keys) m.keys.Press(k);
    Press({key::kEsc});
    EXPECT_EQ(Run(), Key::Esc) << c.name;
    // When the last mark goes, the result is an empty vector, not five false entries.
    EXPECT_EQ(result.marks, Marks(c.marksOut)) << c.name;
    EXPECT_EQ(pos.current, c.current) << c.name;
  }
}

TEST_F(PickListTest, MarksAreShownInTheFirstColumn) {
  items = Numbered(3);
  options.exitKeys = {Key::Esc};
  options.marks = Marks(kMark + " " + kMark);
  Press({key::kEsc});
  // Marks handed in are shown even with marking off; the mode governs only the keys.
  RunWithoutMarking();
  // Column 3 is kept for the mark, so the text begins in column 4 whether or not the item is
  // marked.
  EXPECT_EQ(m.TextAt({12, 3}, 7), "►Item01");
  EXPECT_EQ(m.TextAt({13, 3}, 7), " Item02");
  EXPECT_EQ(m.TextAt({14, 3}, 7), "►Item03");
}

TEST_F(PickListTest, WithoutMarkingModeMarkKeysDoNothing) {
  Press({KeyEvent::Plain('+'), key::kIns, key::kSpace, key::kEsc});
  EXPECT_EQ(RunWithoutMarking(), Key::Esc);
  EXPECT_TRUE(result.marks.empty());
  EXPECT_EQ(pos.current, 1);
  EXPECT_EQ(m.CharAt(12, 3), ' ');
  // Plus, Ins and Space make one beep each.
  EXPECT_EQ(m.speaker.beeps, 3);  // refused keys
}

TEST_F(PickListTest, ExitKeys) {
  const KeySet kMain = MainListOptions().exitKeys;
  const KeySet kMenu{Key::Esc, Key::Enter};
  const KeySet kRemove{Key::Esc, Key::F10, Key::F5};
  struct Case {
    const char* name;
    // Enter, Tab and the function keys end the list only if they are in this set. Shift-Tab does
    // so even with an empty set.
    KeySet exitKeys;
    KeyEvent key;
    Key exit;
    int beeps;  // keys refused before Esc ends the list
  } cases[] = {
      {"main", kMain, key::F(1), Key::F1, 0},
      {"main", kMain, key::F(5), Key::F5, 0},
      {"main", kMain, key::F(8), Key::F8, 0},
      {"main", kMain, key::F(9), Key::F9, 0},
      {"main", kMain, key::F(10), Key::F10, 0},
      {"main", kMain, key::kEnter, Key::Enter, 0},
      {"main", kMain, key::kEsc, Key::Esc, 0},
      {"main", kMain, key::kTab, Key::Tab, 0},
      {"main", kMain, key::kShiftTab, Key::ShiftTab, 0},
      {"main", kMain, key::F(2), Key::Esc, 1},
      {"menu", kMenu, key::kTab, Key::Esc, 1},
      {"menu", kMenu, key::F(1), Key::Esc, 1},
      {"remove", kRemove, key::F(10), Key::F10, 0},
      {"remove", kRemove, key::kEnter, Key::Esc, 1},
      {"none", {}, key::kShiftTab, Key::ShiftTab, 0},
  };
  for (const Case& c : cases) {
    options.exitKeys = c.exitKeys;
    m.speaker.beeps = 0;
    m.keys.Press(c.key);
    Press({key::kEsc});
    const Key exit = Run();
    // If the tested key ended the list, the Esc queued behind it would end the next case at once.
    // The first condition covers Esc itself, which cannot be told apart by the returned key.
    if (c.key == key::kEsc || exit != Key::Esc) m.keys.FlushKeys();  // the Esc not needed
    EXPECT_EQ(exit, c.exit) << c.name << " " << int(c.key.code);
    EXPECT_EQ(m.speaker.beeps, c.beeps) << c.name << " " << int(c.key.code);
  }
}

TEST_F(PickListTest, RefusedKeysAreSilentWhenBeepingIsOff) {
  kit.StartScreenKit(false, attr::kShadow);
  Press({key::F(2), key::kEsc});
  Run();
  EXPECT_EQ(m.speaker.beeps, 0);
}

TEST_F(PickListTest, ShowingDrawsAndReturnsAtOnce) {
  Press({key::kDown});
  pos = {3, 3, 0};
  kit.ShowPickList(items, InfoTextOf(infos), options, pos);
  // The Down is still queued, which shows that drawing takes no key.
  EXPECT_EQ(m.keys.Remaining(), 1u);
  EXPECT_EQ(m.TextAt({14, 4}, 6), "Item03");
  EXPECT_EQ(m.AttrAt(14, 4), kBarOnBlue);
}

TEST_F(PickListTest, InfoLineShowsTheBarItemsText) {
  infos = {"note one", "note two", std::string(90, 'x')};
  kit.OpenInfoLine({kStatusLine, 1, kScreenCols}, attr::kStatusRow);
  Press({key::kDown});
  // The position is kept although the run ends in an exception, so the three Downs lead to items
  // 2, 3 and 4 in turn.
  EXPECT_THROW(Run(), ScriptEnded);
  EXPECT_EQ(m.TextAt({25, 1}, 80), "note two" + std::string(72, ' '));
  EXPECT_EQ(m.AttrAt(25, 80), attr::kWhiteOnBlue);
  Press({key::kDown});
  EXPECT_THROW(Run(), ScriptEnded);
  // The 90 characters are cut to the 80 columns of the line.
  EXPECT_EQ(m.TextAt({25, 1}, 80), std::string(80, 'x'));
  Press({key::kDown});  // no info text for item 4
  // Item 4 lies beyond the three texts; the line must be blanked rather than go on showing item 3.
  EXPECT_THROW(Run(), ScriptEnded);
  EXPECT_EQ(m.TextAt({25, 1}, 80), std::string(80, ' '));

  kit.CloseInfoLine();
  // With the line closed, row 25 belongs to others: the shade put here has to survive a move of
  // the bar.
  m.screen.Fill({kStatusLine, 1, kScreenCols, 1}, kShadeChar, kBackground);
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
    options.hScroll = c.hScroll;
    Run();
    EXPECT_EQ(pos.hOffset, c.offset);
    const std::string shown = items[0].substr(static_cast<size_t>(c.offset), 5);
    EXPECT_EQ(m.TextAt({12, 4}, 5), shown);
    // An item shorter than the offset shows blanks: at 3 short leaves rt, at 8 nothing. The
    // minimum is needed because substr throws if it starts past the end of the string.
    EXPECT_EQ(m.TextAt({13, 4}, 5),
              std::string("short").substr(std::min(c.offset, 5)) +
                  std::string(static_cast<size_t>(std::min(c.offset, 5)), ' '));
  }
}

TEST_F(PickListTest, MouseClicks) {
  constexpr MousePick kDouble = MousePick::DoubleClick, kSingle = MousePick::Click,
                      kOff = MousePick::Off;
  struct Case {
    // With DoubleClick a single click only moves the bar; with Click it picks at once; with Off
    // neither kind has an effect. The row gives the item: 14 - 11 = 3.
    MousePick mouse;
    KeyEvent click;
    Key exit;  // Esc: the click did not pick, Esc ended the list
    int current;
  } cases[] = {
      {kDouble, KeyEvent::Click(14, 10), Key::Esc, 3},
      {kDouble, KeyEvent::DoubleClick(15, 10), Key::Enter, 4},
      {kSingle, KeyEvent::Click(16, 40), Key::Enter, 5},
      {kOff, KeyEvent::Click(14, 10), Key::Esc, 1},
      {kOff, KeyEvent::DoubleClick(14, 10), Key::Esc, 1},
      {kDouble, KeyEvent::DoubleClick(14, 2), Key::Esc, 1},   // on the border
      {kDouble, KeyEvent::DoubleClick(11, 10), Key::Esc, 1},  // on the divider
      {kDouble, KeyEvent::DoubleClick(22, 10), Key::Esc, 1},  // on the bottom border
  };
  options.exitKeys = {Key::Esc, Key::Enter};
  for (const Case& c : cases) {
    options.mouse = c.mouse;
    pos = {};
    m.keys.Press(c.click);
    Press({key::kEsc});
    const Key exit = Run();
    // A click that picked leaves the Esc in the queue.
    m.keys.FlushKeys();
    const int mouse = static_cast<int>(c.mouse);
    EXPECT_EQ(exit, c.exit) << mouse << " " << c.click.row << "," << c.click.col;
    EXPECT_EQ(pos.current, c.current) << mouse << " " << c.click.row << "," << c.click.col;
  }
  items = Numbered(3);
  options.mouse = MousePick::DoubleClick;
  // Row 17 would be item 6 of a list of three, so the double click picks nothing and Esc ends the
  // run.
  Press({KeyEvent::DoubleClick(17, 10), key::kEsc});  // below the last item
  EXPECT_EQ(Run(), Key::Esc);
}

TEST_F(PickListTest, EmptyListStillEndsOnItsKeys) {
  items.clear();
  // Moving, marking and searching have no item to work on here and must not reach into the empty
  // list.
  Press({key::kDown, KeyEvent::Plain('+'), key::kSpace, KeyEvent::Plain('a'), key::kEnter});
  EXPECT_EQ(Run(), Key::Enter);
  EXPECT_TRUE(result.marks.empty());
  EXPECT_EQ(m.TextAt({12, 3}, 38), std::string(38, ' '));
}

TEST_F(PickListTest, WindowWithoutTitleRowUsesAllInsideRows) {
  // Inside rows 16-21.
  kit.OpenWindow(WindowSlot::Menu,
                 {CentredTitle(" Sort "), WindowPlace{15, 49, 29, 8}, attr::kWhiteOnGrey,
                  WindowStyle{.border = Border::Double, .shadow = true}});
  // The list follows the colour set after opening, not the one the window was opened with.
  kit.SetWindowColour(attr::kBlackOnGrey);
  items = Numbered(6);
  Press({key::kEnd, key::kEsc});
  RunWithoutMarking();
  EXPECT_EQ(m.TextAt({16, 51}, 6), "Item01");
  EXPECT_EQ(m.AttrAt(16, 51), attr::kBlackOnGrey);
  EXPECT_EQ(m.TextAt({21, 51}, 6), "Item06");
  EXPECT_EQ(m.AttrAt(21, 51), attr::kGreyOnBlack);
  // The corner of the bottom border is intact, so the list has not drawn past row 21.
  EXPECT_EQ(m.CharAt(22, 49), 200);
  EXPECT_EQ(pos.barRow, 6);
}

TEST_F(PickListTest, BarColourIsTheWindowColourReversedUnlessChosen) {
  struct Case {
    uint8_t windowColour;
    // Zero asks for the reversed window colour. The old background becomes the text colour, and
    // bright white text becomes a grey background, so white on red gives red on grey.
    uint8_t chosen;
    uint8_t bar;
  } cases[] = {
      {attr::kWhiteOnBlue, 0, kBarOnBlue},
      {attr::kWhiteOnRed, 0, Attribute(Colour::Red, Colour::Grey)},
      {attr::kBlackOnGrey, 0, attr::kGreyOnBlack},
      {Attribute(Colour::Black, Colour::White), 0, attr::kWhiteOnBlack},
      {attr::kWhiteOnRed, attr::kBlackOnGrey, attr::kBlackOnGrey},
  };
  for (const Case& c : cases) {
    kit.SetWindowColour(c.windowColour);
    options.exitKeys = {Key::Esc};
    options.barColour = c.chosen;
    pos = {};
    // Down moves the bar to row 13, so that row 12 can be checked for the plain window colour.
    Press({key::kDown, key::kEsc});
    RunWithoutMarking();
    EXPECT_EQ(m.AttrAt(13, 3), c.bar) << int(c.windowColour) << "/" << int(c.chosen);
    EXPECT_EQ(m.AttrAt(12, 3), c.windowColour) << int(c.windowColour) << "/" << int(c.chosen);
  }
}

}  // namespace
}  // namespace vox::test
