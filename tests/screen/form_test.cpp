/*
 * Runs multi-field entry forms from scripted keys and checks the values, the final field, the
 * colours and the beeps. The field number and the values go in and come back through the same
 * variables, so a later run in a test carries on with what an earlier one left. Keys are queued
 * before the run; a script without an exit key ends in ScriptEnded, which leaves the screen as it
 * was during editing.
 */
#include <string>
#include <vector>

#include "screen_kit_fixture.h"

namespace vox::test {
namespace {

// The letters are capitals only, so a typed small letter gets in just because the Capitals rule
// changes it before the check.
constexpr const char* kNumberSet = "|~#*()-0123456789ABCDEFGHIJT";
constexpr uint8_t kField = attr::kBlackOnGrey;
constexpr uint8_t kEditing = Attribute(Colour::Blue, Colour::Grey);
constexpr uint8_t kClicked = attr::kWhiteOnRed;

FormField Field(int row, int col, int width, uint8_t editColour,
                CaseRule caseRule = CaseRule::AsTyped, FieldKind kind = FieldKind::Plain,
                const char* allowed = "") {
  return {.row = row,
          .col = col,
          .width = width,
          .colour = kField,
          .editColour = editColour,
          .clickColour = kClicked,
          .caseRule = caseRule,
          .kind = kind,
          .allowed = allowed};
}

// The entry form: name (36), note (60) and number (60, capitals).
class FormTest : public ScreenKitTest {
 protected:
  // With the cursor at the end and no replacing, typed text is added to the starting values, which
  // keeps the expected strings easy to follow.
  FormTest() { kit.SetInputStyle({.cursorAtStart = false, .replaceOnType = false}); }

  Key Run(int start = 1) {
    // RunForm changes field, so it is set afresh here and holds the final field after the run.
    field = start;
    return kit.RunForm(entryForm, field, values);
  }

  const Form entryForm{
      .exitKeys = {Key::Esc, Key::F1},
      .fields = {Field(15, 11, 36, kEditing), Field(18, 11, 60, kEditing),
                 Field(21, 11, 60, kEditing, CaseRule::Capitals, FieldKind::Plain, kNumberSet)}};
  int field = 1;
  std::vector<std::string> values{"name", "note", "555"};
};

// Enter, Down and Tab go forward, Up and Shift-Tab go back, and both ways wrap: Up from field 1
// lands in 3.
TEST_F(FormTest, NavigationWrapsAndEndsOnlyOnF1OrEsc) {
  struct Case {
    std::vector<KeyEvent> keys;
    int start;
    int fieldOut;
  } cases[] = {
      {{key::kEnter}, 1, 2},
      {{key::kEnter, key::kEnter, key::kEnter}, 1, 1},
      {{key::kDown, key::kDown}, 1, 3},
      {{key::kUp}, 1, 3},
      {{key::kUp, key::kUp}, 3, 1},
      {{key::kTab}, 2, 3},
      {{key::kShiftTab}, 1, 3},
      {{}, 2, 2},
  };
  for (const Case& c : cases) {
    for (const KeyEvent& k : c.keys) m.keys.Press(k);
    Press({key::F(1)});
    EXPECT_EQ(Run(c.start), Key::F1);
    EXPECT_EQ(field, c.fieldOut) << c.keys.size() << " keys from " << c.start;
  }
  Press({key::kDown, key::kEsc});
  EXPECT_EQ(Run(), Key::Esc);
  EXPECT_EQ(field, 2);
}

TEST_F(FormTest, TypingGoesIntoTheFieldUnderTheCursor) {
  Type("X");
  Press({key::kEnter});
  Type("Y");
  Press({key::kEnter});
  Type("1a");
  // Enter in the last field wraps to the first, so Z joins the X typed there earlier.
  Press({key::kEnter});
  Type("Z");
  Press({key::F(1)});
  Run();
  EXPECT_EQ(values, (std::vector<std::string>{"nameXZ", "noteY", "5551A"}));
  EXPECT_EQ(m.TextAt({15, 11}, 6), "nameXZ");
  EXPECT_EQ(m.TextAt({21, 11}, 6), "5551A ");
}

TEST_F(FormTest, FieldsAreDrawnPaddedInTheirColours) {
  // No key is queued, so the form draws itself, waits in field 2 and the script ends.
  EXPECT_THROW(Run(2), ScriptEnded);
  EXPECT_EQ(m.TextAt({15, 11}, 36), "name" + std::string(32, ' '));
  // The name field covers columns 11 to 46, and column 47 is already background.
  EXPECT_EQ(m.AttrAt(15, 46), attr::kBlackOnGrey);
  EXPECT_EQ(m.AttrAt(15, 47), kBackground);
  EXPECT_EQ(m.AttrAt(18, 11), kEditing);  // the field being edited
  EXPECT_EQ(m.AttrAt(21, 70), attr::kBlackOnGrey);
  // The cursor stands just after the four letters of note: 11 + 4 = 15.
  EXPECT_EQ(m.screen.Cursor(), (CursorState{18, 15, true}));
}

TEST_F(FormTest, CapitalsAndRefusedKeysBeep) {
  Press({key::kEnter, key::kEnter});
  // a and b are taken as capitals, while k, + and the blank are refused with three beeps. The five
  // keys after them that the form does not use make it eight.
  Type("abk+ ");
  Press({key::F(2), key::F(10), key::kPgUp, key::kPgDn, key::kIns, key::F(1)});
  EXPECT_EQ(Run(), Key::F1);
  EXPECT_EQ(values[2], "555AB");
  EXPECT_EQ(m.speaker.beeps, 8);
}

TEST_F(FormTest, FullFieldRefusesAndAutoAdvanceMovesOn) {
  const Form small{.exitKeys = {Key::Esc, Key::F1},
                   .fields = {Field(4, 3, 3, kField, CaseRule::AsTyped, FieldKind::AdvanceWhenFull),
                              Field(5, 3, 3, kField)}};
  values = {"", ""};
  // abc fills field 1 and moves on, def fills field 2, and g finds no room.
  Type("abcdefg");
  Press({key::kEsc});
  field = 1;
  EXPECT_EQ(kit.RunForm(small, field, values), Key::Esc);
  EXPECT_EQ(values, (std::vector<std::string>{"abc", "def"}));
  EXPECT_EQ(field, 2);
  EXPECT_EQ(m.speaker.beeps, 1);  // g: the last field does not move on
}

TEST_F(FormTest, AutoAdvanceFromTheLastFieldWraps) {
  const Form small{.exitKeys = {Key::Esc, Key::F1},
                   .fields = {Field(4, 3, 3, kField), Field(5, 3, 2, kField, CaseRule::Capitals,
                                                            FieldKind::AdvanceWhenFull)}};
  values = {"", ""};
  field = 2;
  // x and y fill the two columns of field 2, which moves on past the end to field 1, where z
  // lands.
  Type("xyz");
  Press({key::F(1)});
  kit.RunForm(small, field, values);
  EXPECT_EQ(values, (std::vector<std::string>{"z", "XY"}));  // field 1 takes any text
  EXPECT_EQ(field, 1);
}

TEST_F(FormTest, LongValueIsCutOnlyOnceTheCursorEntersIt) {
  values = {std::string(40, 'n'), std::string(70, 'o'), std::string(65, '1')};
  EXPECT_THROW(Run(), ScriptEnded);
  // The 70 characters are drawn only as far as the field goes, so the cell after it keeps its
  // background.
  EXPECT_EQ(m.TextAt({18, 11}, 61), std::string(60, 'o') + "░");
  // Enter takes the cursor into field 2 but not 3, so the number keeps its 65 characters, wider
  // than its field.
  Press({key::kEnter, key::F(1)});
  Run();
  EXPECT_EQ(values[0], std::string(36, 'n'));
  EXPECT_EQ(values[1], std::string(60, 'o'));
  EXPECT_EQ(values[2], std::string(65, '1'));
}

TEST_F(FormTest, ValuesComeBackWithoutTrailingBlanks) {
  values = {"", "", ""};
  Type("   ");
  Press({key::kEnter});
  // The blank inside the text stays; the two at its end go.
  Type("a b  ");
  Press({key::F(1)});
  Run();
  EXPECT_EQ(values, (std::vector<std::string>{"", "a b", ""}));
}

TEST_F(FormTest, ReplaceOnTypeInEachField) {
  kit.SetInputStyle({.cursorAtStart = true, .replaceOnType = true});
  Type("X");
  // Moving right first gives up the replacing, so Y is inserted after the n instead of wiping out
  // note.
  Press({key::kEnter, key::kRight});
  Type("Y");
  Press({key::F(1)});
  Run();
  EXPECT_EQ(values, (std::vector<std::string>{"X", "nYote", "555"}));
}

TEST_F(FormTest, ClickMovesToAFieldInItsClickColour) {
  Press({KeyEvent::Click(21, 20)});
  EXPECT_THROW(Run(), ScriptEnded);
  EXPECT_EQ(m.AttrAt(21, 11), attr::kWhiteOnRed);
  EXPECT_EQ(m.AttrAt(15, 11), attr::kBlackOnGrey);
  // The click picks the field, not the place in it: 7 still goes to the end, giving 5557.
  Press({KeyEvent::Click(21, 12)});
  Type("7");
  EXPECT_THROW(Run(), ScriptEnded);
  EXPECT_EQ(m.AttrAt(21, 11), kEditing);      // edited: the edit colour again
  Press({KeyEvent::Click(3, 3), key::F(1)});  // not on a field: stays
  Run(3);
  EXPECT_EQ(field, 3);
  // The 7 was typed in the run that ended in ScriptEnded, so values must be kept up to date during
  // editing.
  EXPECT_EQ(values[2], "5557");
  EXPECT_EQ(m.speaker.beeps, 0);
}

}  // namespace
}  // namespace vox::test
