#include <string>
#include <vector>

#include "screen_kit_fixture.h"

namespace vox::test {
namespace {

using InputLineTest = ScreenKitTest;

constexpr uint8_t kField = attr::kBlackOnGrey;

TEST_F(InputLineTest, DrawsPromptAndFieldWithTheCursorInIt) {
  kit.SetInputKeys("", "");
  kit.SetInputStyle(false, false, true);
  std::string text = "abc";
  EXPECT_THROW(kit.InputLine("Name: ", "A", 5, 10, 8, attr::kWhiteOnBlue, attr::kBlackOnGrey, text), ScriptEnded);
  EXPECT_EQ(m.TextAt(5, 10, 14), "Name: abc     ");
  EXPECT_EQ(m.AttrAt(5, 10), 31);
  EXPECT_EQ(m.AttrAt(5, 15), 31);
  EXPECT_EQ(m.AttrAt(5, 16), 112);
  EXPECT_EQ(m.AttrAt(5, 23), 112);
  EXPECT_EQ(m.AttrAt(5, 24), kBackground);
  EXPECT_EQ(m.screen.Cursor(), (CursorState{5, 19, true}));
}

TEST_F(InputLineTest, InputStylesAndEditingKeys) {
  struct Case {
    const char* name;
    int cursorAtStart, replaceOnType;
    std::vector<KeyEvent> keys;
    const char* result;
  } cases[] = {
      {"start, replace", 1, 1, {KeyEvent::Plain('x')}, "x"},
      {"start, insert", 1, 0, {KeyEvent::Plain('x')}, "xabc"},
      {"end, insert", 0, 0, {KeyEvent::Plain('x')}, "abcx"},
      {"end, replace", 0, 1, {KeyEvent::Plain('x'), KeyEvent::Plain('y')}, "xy"},
      {"moving first stops the replace", 1, 1, {key::kRight, KeyEvent::Plain('x')}, "axbc"},
      {"end then backspace", 1, 1, {key::kEnd, key::kBackspace}, "ab"},
      {"del at the start", 1, 0, {key::kDel}, "bc"},
      {"home and left", 0, 0, {key::kLeft, key::kLeft, key::kHome, KeyEvent::Plain('x')}, "xabc"},
      {"right stops at the end", 1, 0,
       {key::kRight, key::kRight, key::kRight, key::kRight, KeyEvent::Plain('x')}, "abcx"},
      {"backspace at the start", 1, 0, {key::kBackspace, KeyEvent::Plain('x')}, "xabc"},
      {"rubout erases", 0, 0, {KeyEvent::Plain(ascii::kRubout)}, "ab"},
  };
  for (const Case& c : cases) {
    kit.SetInputKeys("", "");
    kit.SetInputStyle(c.cursorAtStart, c.replaceOnType, true);
    for (const KeyEvent& k : c.keys) m.keys.Press(k);
    m.keys.Press(key::kEnter);
    std::string text = "abc";
    EXPECT_EQ(kit.InputLine("", "A", 10, 10, 8, attr::kWhiteOnBlue, attr::kWhiteOnBlue, text), 13) << c.name;
    EXPECT_EQ(text, c.result) << c.name;
    EXPECT_EQ(m.TextAt(10, 10, 8), text + std::string(8 - text.size(), ' ')) << c.name;
    EXPECT_EQ(m.speaker.beeps, 0) << c.name;
  }
}

TEST_F(InputLineTest, AllowedCharactersCapitalsAndFullField) {
  struct Case {
    const char* caseMode;
    const char* allowed;
    int width;
    const char* typed;
    const char* result;
    int beeps;
  } cases[] = {
      {"U", "~#*()-0123456789ABCDEFGHIJT", 20, "5a-k+b t", "5A-BT", 3},
      {"A", "~#*()-0123456789ABCDEFGHIJT", 20, "5a", "5", 1},
      {"A", "", 20, "aB ~", "aB ~", 0},
      {"U", "", 20, "ab1", "AB1", 0},
      {"A", "YN", 1, "xY", "Y", 1},
      {"A", "", 3, "abcd", "abc", 1},
      {"A", "0123456789", 4, "12a34", "1234", 1},
  };
  for (const Case& c : cases) {
    m.speaker.beeps = 0;
    kit.SetInputKeys("", c.allowed);
    kit.SetInputStyle(false, false, true);
    Type(c.typed);
    Press({key::kEnter});
    std::string text;
    kit.InputLine("", c.caseMode, 12, 11, c.width, kField, kField, text);
    EXPECT_EQ(text, c.result) << c.typed;
    EXPECT_EQ(m.speaker.beeps, c.beeps) << c.typed;
  }
}

TEST_F(InputLineTest, NoBeepWhenTheStyleSaysSo) {
  kit.SetInputKeys("", "0123456789");
  kit.SetInputStyle(false, false, false);
  Type("x");
  Press({key::F(3), key::kEnter});
  std::string text;
  kit.InputLine("", "A", 12, 11, 5, kField, kField, text);
  EXPECT_EQ(m.speaker.beeps, 0);
}

TEST_F(InputLineTest, ExitKeys) {
  struct Case {
    const char* exitKeys;
    KeyEvent key;
    int code;
    int beeps;  // refused before Enter ends it
  } cases[] = {
      {"", key::kEnter, 13, 0}, {"", key::kEsc, 27, 0},   {"E", key::kEsc, 27, 0},
      {"5", key::F(5), 5, 0},   {"0", key::F(10), 10, 0}, {"", key::F(5), 13, 1},
      {"", key::kTab, 13, 1},   {"T", key::kTab, 15, 0},  {"", key::kUp, 13, 1},
      {"", key::kShiftTab, 13, 1}, {"", KeyEvent::Click(12, 12), 13, 0},
  };
  for (const Case& c : cases) {
    m.speaker.beeps = 0;
    kit.SetInputKeys(c.exitKeys, "");
    kit.SetInputStyle(false, false, true);
    m.keys.Press(c.key);
    Press({key::kEnter});
    std::string text = "keep";
    EXPECT_EQ(kit.InputLine("", "A", 12, 11, 10, kField, kField, text), c.code) << c.exitKeys;
    m.keys.FlushKeys();
    EXPECT_EQ(text, "keep") << c.exitKeys;
    EXPECT_EQ(m.speaker.beeps, c.beeps) << c.exitKeys;
    EXPECT_FALSE(m.screen.Cursor().visible);
  }
}

TEST_F(InputLineTest, EscKeepsWhatWasTyped) {
  kit.SetInputKeys("", "");
  kit.SetInputStyle(false, false, true);
  Type("sm");
  Press({key::kEsc});
  std::string text = "x";
  EXPECT_EQ(kit.InputLine("", "A", 21, 4, 36, attr::kWhiteOnRed, attr::kWhiteOnRed, text), 27);
  EXPECT_EQ(text, "xsm");
}

TEST_F(InputLineTest, LongTextIsCutToTheField) {
  kit.SetInputKeys("", "");
  kit.SetInputStyle(false, false, true);
  Press({key::kEnter});
  std::string text = "ABCDEFGHIJ";
  kit.InputLine("", "A", 14, 59, 8, attr::kWhiteOnBlue, attr::kWhiteOnBlue, text);
  EXPECT_EQ(text, "ABCDEFGH");
  EXPECT_EQ(m.CharAt(14, 67), 176);
}

TEST_F(InputLineTest, CursorStaysOnTheLastCellOfAFullField) {
  kit.SetInputKeys("", "");
  kit.SetInputStyle(false, false, true);
  std::string text = "ABCD";
  EXPECT_THROW(kit.InputLine("", "A", 14, 59, 4, attr::kWhiteOnBlue, attr::kWhiteOnBlue, text), ScriptEnded);
  EXPECT_EQ(m.screen.Cursor().col, 62);
}

}  // namespace
}  // namespace vox::test
