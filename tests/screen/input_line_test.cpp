/*
 * Drives the one-line input field with queued keys and checks the returned exit key, the edited
 * text, the screen cells and the beeps. The text is passed by reference and changed in place, and
 * the input style set beforehand decides where the cursor starts and whether the first typed
 * character replaces the old text. A key that ends the input has to be in the queue; tests that
 * look at the field in mid-edit leave it out and expect ScriptEnded.
 */
#include <string>
#include <vector>

#include "screen_kit_fixture.h"

namespace vox::test {
namespace {

using InputLineTest = ScreenKitTest;

constexpr uint8_t kField = attr::kBlackOnGrey;

TEST_F(InputLineTest, DrawsPromptAndFieldWithTheCursorInIt) {
  kit.SetInputStyle({.cursorAtStart = false, .replaceOnType = false});
  std::string text = "abc";
  // The third number of the place is the width of the field alone. The six characters of the
  // prompt take columns 10 to 15, the field 16 to 23, and the cursor follows abc at 16 + 3 = 19.
  EXPECT_THROW(kit.InputLine("Name: ", {5, 10, 8},
                             {.prompt = attr::kWhiteOnBlue, .field = attr::kBlackOnGrey}, text, {}),
               ScriptEnded);
  EXPECT_EQ(m.TextAt({5, 10}, 14), "Name: abc     ");
  EXPECT_EQ(m.AttrAt(5, 10), attr::kWhiteOnBlue);
  EXPECT_EQ(m.AttrAt(5, 15), attr::kWhiteOnBlue);
  EXPECT_EQ(m.AttrAt(5, 16), attr::kBlackOnGrey);
  EXPECT_EQ(m.AttrAt(5, 23), attr::kBlackOnGrey);
  EXPECT_EQ(m.AttrAt(5, 24), kBackground);
  EXPECT_EQ(m.screen.Cursor(), (CursorState{5, 19, true}));
}

TEST_F(InputLineTest, InputStylesAndEditingKeys) {
  struct Case {
    const char* name;
    // The two values are cursorAtStart and replaceOnType. Replacing is good for the first key
    // only: x wipes out abc, and y is then added to it. A cursor or erasing key pressed first
    // cancels it.
    InputStyle style;
    std::vector<KeyEvent> keys;
    const char* result;
  } cases[] = {
      {"start, replace", {true, true}, {KeyEvent::Plain('x')}, "x"},
      {"start, insert", {true, false}, {KeyEvent::Plain('x')}, "xabc"},
      {"end, insert", {false, false}, {KeyEvent::Plain('x')}, "abcx"},
      {"end, replace", {false, true}, {KeyEvent::Plain('x'), KeyEvent::Plain('y')}, "xy"},
      {"moving first stops the replace", {true, true}, {key::kRight, KeyEvent::Plain('x')}, "axbc"},
      {"end then backspace", {true, true}, {key::kEnd, key::kBackspace}, "ab"},
      {"del at the start", {true, false}, {key::kDel}, "bc"},
      {"home and left",
       {false, false},
       {key::kLeft, key::kLeft, key::kHome, KeyEvent::Plain('x')},
       "xabc"},
      {"right stops at the end",
       {true, false},
       {key::kRight, key::kRight, key::kRight, key::kRight, KeyEvent::Plain('x')},
       "abcx"},
      {"backspace at the start", {true, false}, {key::kBackspace, KeyEvent::Plain('x')}, "xabc"},
      {"rubout erases", {false, false}, {KeyEvent::Plain(ascii::kRubout)}, "ab"},
  };
  for (const Case& c : cases) {
    kit.SetInputStyle(c.style);
    for (const KeyEvent& k : c.keys) m.keys.Press(k);
    m.keys.Press(key::kEnter);
    // Each case edits a fresh abc, since the previous one has changed its copy.
    std::string text = "abc";
    EXPECT_EQ(kit.InputLine("", {10, 10, 8},
                            {.prompt = attr::kWhiteOnBlue, .field = attr::kWhiteOnBlue}, text, {}),
              Key::Enter)
        << c.name;
    EXPECT_EQ(text, c.result) << c.name;
    // The rest of the field must be blank, so that letters erased from the text do not linger on
    // the screen.
    EXPECT_EQ(m.TextAt({10, 10}, 8), text + std::string(8 - text.size(), ' ')) << c.name;
    // Pressing Right at the end or Backspace at the start has no effect, but does not count as a
    // refused key.
    EXPECT_EQ(m.speaker.beeps, 0) << c.name;
  }
}

TEST_F(InputLineTest, AllowedCharactersCapitalsAndFullField) {
  // Capitals are made before the allowed set is looked at. Thus 5a-k+b t gives 5A-BT, with K, +
  // and the blank refused, while the same set without the rule refuses the small a. An empty set
  // allows every character tried here.
  constexpr CaseRule kAny = CaseRule::AsTyped, kCapitals = CaseRule::Capitals;
  struct Case {
    CaseRule caseRule;
    const char* allowed;
    int width;
    const char* typed;
    const char* result;
    int beeps;
  } cases[] = {
      {kCapitals, "~#*()-0123456789ABCDEFGHIJT", 20, "5a-k+b t", "5A-BT", 3},
      {kAny, "~#*()-0123456789ABCDEFGHIJT", 20, "5a", "5", 1},
      {kAny, "", 20, "aB ~", "aB ~", 0},
      {kCapitals, "", 20, "ab1", "AB1", 0},
      {kAny, "YN", 1, "xY", "Y", 1},
      {kAny, "", 3, "abcd", "abc", 1},
      {kAny, "0123456789", 4, "12a34", "1234", 1},
  };
  for (const Case& c : cases) {
    // The fake speaker keeps counting from case to case, so it is set back to zero.
    m.speaker.beeps = 0;
    kit.SetInputStyle({.cursorAtStart = false, .replaceOnType = false});
    Type(c.typed);
    Press({key::kEnter});
    std::string text;
    kit.InputLine("", {12, 11, c.width}, {.prompt = kField, .field = kField}, text,
                  {.allowed = c.allowed, .caseRule = c.caseRule});
    // A refused character uses up no room: 12a34 still fits into four columns as 1234.
    EXPECT_EQ(text, c.result) << c.typed;
    EXPECT_EQ(m.speaker.beeps, c.beeps) << c.typed;
  }
}

TEST_F(InputLineTest, NoBeepWhenTheStyleSaysSo) {
  kit.SetInputStyle({.cursorAtStart = false, .replaceOnType = false, .beep = false});
  Type("x");
  // A character outside the set and a function key that is no exit would otherwise beep once each.
  Press({key::F(3), key::kEnter});
  std::string text;
  kit.InputLine("", {12, 11, 5}, {.prompt = kField, .field = kField}, text,
                {.allowed = "0123456789"});
  EXPECT_EQ(m.speaker.beeps, 0);
}

TEST_F(InputLineTest, ExitKeys) {
  struct Case {
    const char* name;
    // Enter and Esc end the input even with an empty set, while other keys have to be named here.
    // A key that is not named is refused with a beep, but a click is passed over silently.
    KeySet exitKeys;
    KeyEvent key;
    Key exit;
    int beeps;  // refused before Enter ends it
  } cases[] = {
      {"Enter", {}, key::kEnter, Key::Enter, 0},
      {"Esc", {}, key::kEsc, Key::Esc, 0},
      {"Esc named", {Key::Esc}, key::kEsc, Key::Esc, 0},
      {"F5", {Key::F5}, key::F(5), Key::F5, 0},
      {"F10", {Key::F10}, key::F(10), Key::F10, 0},
      {"F5 not an exit", {}, key::F(5), Key::Enter, 1},
      {"Tab not an exit", {}, key::kTab, Key::Enter, 1},
      {"Tab", {Key::Tab}, key::kTab, Key::Tab, 0},
      {"Up", {}, key::kUp, Key::Enter, 1},
      {"Shift-Tab", {}, key::kShiftTab, Key::Enter, 1},
      {"click", {}, KeyEvent::Click(12, 12), Key::Enter, 0},
  };
  for (const Case& c : cases) {
    m.speaker.beeps = 0;
    kit.SetInputStyle({.cursorAtStart = false, .replaceOnType = false});
    m.keys.Press(c.key);
    // This Enter ends the cases in which the tested key does not.
    Press({key::kEnter});
    std::string text = "keep";
    EXPECT_EQ(kit.InputLine("", {12, 11, 10}, {.prompt = kField, .field = kField}, text,
                            {.exitKeys = c.exitKeys}),
              c.exit)
        << c.name;
    // If the tested key ended the input, the Enter is still queued and would end the next case too
    // early.
    m.keys.FlushKeys();
    EXPECT_EQ(text, "keep") << c.name;
    EXPECT_EQ(m.speaker.beeps, c.beeps) << c.name;
    EXPECT_FALSE(m.screen.Cursor().visible);
  }
}

TEST_F(InputLineTest, EscKeepsWhatWasTyped) {
  kit.SetInputStyle({.cursorAtStart = false, .replaceOnType = false});
  Type("sm");
  Press({key::kEsc});
  std::string text = "x";
  EXPECT_EQ(kit.InputLine("", {21, 4, 36},
                          {.prompt = attr::kWhiteOnRed, .field = attr::kWhiteOnRed}, text, {}),
            Key::Esc);
  // Esc does not bring the old text back, so a caller that wants to cancel must keep a copy or
  // drop the result.
  EXPECT_EQ(text, "xsm");
}

TEST_F(InputLineTest, LongTextIsCutToTheField) {
  kit.SetInputStyle({.cursorAtStart = false, .replaceOnType = false});
  Press({key::kEnter});
  std::string text = "ABCDEFGHIJ";
  kit.InputLine("", {14, 59, 8}, {.prompt = attr::kWhiteOnBlue, .field = attr::kWhiteOnBlue}, text,
                {});
  // The cut changes the caller's string even though nothing was typed.
  EXPECT_EQ(text, "ABCDEFGH");
  // The field covers columns 59 to 66; column 67 must still show the background shade.
  EXPECT_EQ(m.CharAt(14, 67), 176);
}

TEST_F(InputLineTest, CursorStaysOnTheLastCellOfAFullField) {
  kit.SetInputStyle({.cursorAtStart = false, .replaceOnType = false});
  std::string text = "ABCD";
  EXPECT_THROW(kit.InputLine("", {14, 59, 4},
                             {.prompt = attr::kWhiteOnBlue, .field = attr::kWhiteOnBlue}, text, {}),
               ScriptEnded);
  // After four characters the cursor would belong in column 63, outside the field, so it is held
  // at 62.
  EXPECT_EQ(m.screen.Cursor().col, 62);
}

}  // namespace
}  // namespace vox::test
