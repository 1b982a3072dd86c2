/*
 * Drives the configuration dialog with scripted keys on an in-memory machine, then looks at the
 * screen, the beeps, the settings in memory and the file saved from them. Keys must be queued
 * before the dialog runs, since it reads them until F1 accepts, Esc abandons or the script runs
 * out and throws ScriptEnded. The dialog fills empty settings with defaults, lets the user edit
 * twelve fields and on F1 checks them in order. The later tests call the checks, the value list
 * and the two string-tidying functions directly, without a screen.
 */
#include "settings/configure_dialog.h"
#include "settings/default_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_devices.h"
#include "support/keys.h"
#include "support/temp_dir.h"

namespace vox {
namespace {

namespace key = test::key;

// Screen cells of the fields, in field order.
struct FieldCell {
  // Row and column are those of the field's first cell, counted from 1; width is in cells.
  int row, col, width;
};
// Field numbers in the tests count from 1, so field n is entry n - 1 here. The order must be the
// one in which Enter walks through the dialog.
constexpr FieldCell kFieldCells[] = {{3, 59, 1},   {4, 59, 4},   {5, 59, 1},   {6, 59, 8},
                                     {7, 59, 1},   {8, 59, 1},   {11, 15, 50}, {13, 15, 50},
                                     {15, 15, 50}, {18, 15, 50}, {20, 15, 50}, {22, 15, 50}};

// Gives each test a fresh machine, empty settings and a temporary directory of its own. Settings
// set in a test before Run are what the dialog starts with.
class ConfigureDialogTest : public ::testing::Test {
 protected:
  // Runs the dialog and saves what it accepted, as the program does.
  DialogOutcome Run() {
    DialogOutcome outcome = ConfigureDialog(kit, settings);
    // Only an accepted dialog is saved, so a missing file shows that the dialog was abandoned or
    // did not finish.
    if (outcome == DialogOutcome::Accepted) SaveSettings(settings, dir.path());
    return outcome;
  }
  // Runs the dialog until it waits for a key the script does not have.
  void RunUntilIdle() { EXPECT_THROW(Run(), test::ScriptEnded); }
  // Enter moves on by one field, so from the start n presses lead to field n + 1.
  void Enters(int count) {
    for (int i = 0; i < count; ++i) m.keys.Press(key::kEnter);
  }
  std::pair<int, int> CursorCell() const { return {m.screen.Cursor().row, m.screen.Cursor().col}; }
  bool FileWritten() const { return std::filesystem::exists(dir / kSettingsFileName); }
  // Reads the file into new settings, so a test sees what was written and not what is still in
  // memory.
  Settings Reload() const {
    Settings loaded;
    EXPECT_TRUE(LoadSettings(loaded, dir.path()));
    return loaded;
  }
  // The dialog on a machine of its own, started with start, after keys and
  // F1: a failed check beeps once and puts the cursor in field; nothing is
  // written.
  void ExpectF1StopsInField(Settings start, const std::vector<KeyEvent>& keys, int field) const {
    // A separate machine for each call keeps the beep count and the key script of one case out of
    // the next. Taking the settings by value likewise leaves the caller's copy as it was.
    test::FakeMachine machine;
    ScreenKit screenKit{machine.devices};
    for (const KeyEvent& k : keys) machine.keys.Press(k);
    machine.keys.Press(key::F(1));
    // After a failed check the dialog goes on waiting for keys. The script ending at that point is
    // the proof that F1 did not close it.
    EXPECT_THROW(ConfigureDialog(screenKit, start), test::ScriptEnded);
    const FieldCell& cell = kFieldCells[field - 1];
    EXPECT_EQ(machine.speaker.beeps, 1);
    EXPECT_EQ(machine.screen.Cursor().row, cell.row);
    EXPECT_EQ(machine.screen.Cursor().col, cell.col);
    EXPECT_FALSE(FileWritten());
  }

  test::FakeMachine m;
  ScreenKit kit{m.devices};
  Settings settings;
  test::TempDir dir;
};

// An empty script stops the dialog at its first wait for a key, so the screen shows it freshly
// drawn with the defaults filled in.
TEST_F(ConfigureDialogTest, DrawsQuestionsFieldsAndFrame) {
  RunUntilIdle();
  const std::pair<int, const char*> questions[] = {
      {3, "What COM port does your modem use?"},
      {4, "What baud rate do you want to use?"},
      {5, "Do you prefer Pulse or Tone dialing?"},
      {6, "What file viewer do you use?"},
      {7, "How many seconds to delay for the ~ sign?"},
      {8, "How many seconds to pause before redialing?"},
      {10, "What is your telephone credit card number?"},
      {12, "What prefix do you use for a credit card call?"},
      {14, "What is your normal dialing prefix?"},
      {17, "What is your modem's initialization string?"},
      {19, "What is your modem's hang up command?"},
      {21, "What numbers to ignore when dialing a number?"},
  };
  for (const auto& [row, text] : questions) {
    EXPECT_EQ(m.TextAt({row, 15}, static_cast<int>(std::string(text).size())), text) << row;
    EXPECT_EQ(m.AttrAt(row, 15), attr::kWhiteOnBlue) << row;
  }
  EXPECT_NE(m.Row(1).find(" Configure Voxtrel "), std::string::npos);
  EXPECT_EQ(m.TextAt({1, 13}, 1), "╔");
  EXPECT_EQ(m.TextAt({1, 68}, 1), "╗");
  EXPECT_EQ(m.TextAt({24, 13}, 1), "╚");
  EXPECT_EQ(m.TextAt({9, 13}, 3), "╟──");
  EXPECT_EQ(m.TextAt({16, 68}, 1), "╢");
  // The window covers columns 13-68. The 24 characters are centred on the 54 inside ones: (54 -
  // 24) / 2 = 15 cells, so the text starts in column 29.
  EXPECT_EQ(m.TextAt({24, 29}, 24), " F1=Save      ESC=Abort ");
  EXPECT_EQ(m.AttrAt(25, 1), attr::kWhiteOnBlack);  // cleared white on black around the window

  EXPECT_EQ(m.TextAt({4, 59}, 4), "2400");
  EXPECT_EQ(m.TextAt({18, 15}, 23), "AT S7=45 M1 X4 V1 Q0 L3");
  for (const FieldCell& f : kFieldCells) {
    EXPECT_EQ(m.AttrAt(f.row, f.col), attr::kBlackOnGrey) << f.row;
    EXPECT_EQ(m.AttrAt(f.row, f.col + f.width - 1), attr::kBlackOnGrey) << f.row;
    // The cell after the last one must not be grey, which pins the field to its exact width.
    EXPECT_NE(m.AttrAt(f.row, f.col + f.width), attr::kBlackOnGrey) << f.row;
  }
  EXPECT_EQ(CursorCell(), std::make_pair(3, 59));
  EXPECT_TRUE(m.pointer.shown);
  EXPECT_EQ(std::make_pair(m.pointer.row, m.pointer.col), std::make_pair(12, 67));
}

// Pressing F1 at once accepts the values as they were filled in. Only empty settings get a
// default, and the dialing prefix, the ignored numbers and the card number may stay empty without
// failing a check.
TEST_F(ConfigureDialogTest, EmptySettingsGetDefaultsOthersAreKept) {
  settings.comPort = "3";
  settings.cardNumber = "555-1234";
  settings.macros[0] = "99";
  m.keys.Press(key::F(1));
  EXPECT_EQ(Run(), DialogOutcome::Accepted);

  EXPECT_EQ(settings.comPort, "3");
  EXPECT_EQ(settings.baudRate, "2400");
  EXPECT_EQ(settings.dialMode, "T");
  EXPECT_EQ(settings.viewerCommand, "TYPE");
  EXPECT_EQ(settings.tildeDelay, "2");
  EXPECT_EQ(settings.initString, "AT S7=45 M1 X4 V1 Q0 L3");
  EXPECT_EQ(settings.hangUpCommand, "ATH0");
  EXPECT_EQ(settings.redialPause, "5");
  EXPECT_EQ(settings.cardPrefix, "0-");
  EXPECT_EQ(settings.cardNumber, "555-1234");
  EXPECT_EQ(settings.dialPrefix, "");
  EXPECT_EQ(settings.ignoreNumbers, "");
  EXPECT_EQ(settings.macros[0], "99");
}

TEST_F(ConfigureDialogTest, EnterCyclesThroughTheFieldsWithoutSaving) {
  // Eleven presses lead from field 1 to field 12, and the one after the "5" wraps round to field
  // 1. The "2" typed there replaces the default instead of going in front of it.
  Enters(11);
  m.keys.Type("5");
  Enters(1);
  m.keys.Type("2");
  RunUntilIdle();
  EXPECT_EQ(m.TextAt({22, 15}, 2), "5 ");
  EXPECT_EQ(m.TextAt({3, 59}, 1), "2");
  EXPECT_FALSE(FileWritten());
}

// Values the dialog starts with that fail one check; F1 beeps and puts the
// cursor in the field named, and nothing is written.
TEST_F(ConfigureDialogTest, FailedCheckBeepsAndPutsTheCursorInItsField) {
  // The pointer to member lets one table set a different string of Settings in each case, while
  // the other settings stay empty and get their defaults.
  struct Case {
    std::string Settings::*setting;
    const char* value;
    int field;
  };
  const Case cases[] = {
      {&Settings::comPort, "0", 1},
      {&Settings::baudRate, "4800", 2},
      {&Settings::viewerCommand, "VIEW.EXE", 4},
      {&Settings::tildeDelay, "0", 5},
      {&Settings::initString, "^M", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Settings s;
    s.*c.setting = c.value;
    ExpectF1StopsInField(s, {}, c.field);
  }
}

// Baud rate 600 can be typed but fails on F1. The cursor returns to field 2 with typing again set
// to replace, so "9600" does not join up with the old "600".
TEST_F(ConfigureDialogTest, SpeedOf600FailsAndTheValueRetypedInPlaceSaves) {
  Enters(1);
  m.keys.Type("600");
  m.keys.Press(key::F(1));
  m.keys.Type("9600");  // lands in field 2 again, replacing what was there
  m.keys.Press(key::F(1));
  EXPECT_EQ(Run(), DialogOutcome::Accepted);
  EXPECT_EQ(m.speaker.beeps, 1);
  EXPECT_EQ(Reload().baudRate, "9600");
}

// The field takes "4", refuses "8" with a beep and takes both zeros, leaving "400". Enter then
// leaves the field without a second beep, so whole values are not checked until F1. The dialing
// mode field turns the small "p" into a capital.
TEST_F(ConfigureDialogTest, EightIsRefusedInTheSpeedFieldAndSmallPAccepted) {
  Enters(1);
  m.keys.Type("4800");
  Enters(1);
  m.keys.Type("p");
  RunUntilIdle();
  EXPECT_EQ(m.speaker.beeps, 1);
  EXPECT_EQ(m.TextAt({4, 59}, 4), "400 ");
  EXPECT_EQ(m.TextAt({5, 59}, 1), "P");
}

TEST_F(ConfigureDialogTest, TypedValuesFailingAChecksPutTheCursorInTheirField) {
  struct Case {
    int enters;  // to reach the field
    std::vector<KeyEvent> keys;
    int field;
  };
  // Turns text into one plain key event per character, so typed cases and those made of special
  // keys can share the same table.
  auto typed = [](const std::string& text) {
    std::vector<KeyEvent> keys;
    for (char c : text) keys.push_back(KeyEvent::Plain(static_cast<uint8_t>(c)));
    return keys;
  };
  const Case cases[] = {
      {1, typed("600"), 2},
      {3, typed("TYPE."), 4},
      {3, {key::kDel, key::kDel, key::kDel, key::kDel}, 4},
      {10, {key::kDel, key::kDel, key::kDel, key::kDel}, 11},
  };
  // The four Del presses empty a field, because the defaults "TYPE" and "ATH0" have four
  // characters each. Defaults are not put back on F1, so the empty value fails its check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::vector<KeyEvent> keys(static_cast<size_t>(c.enters), key::kEnter);
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    ExpectF1StopsInField(Settings{}, keys, c.field);
  }
}

// Typed commands are saved in capitals. The initialization string loses its S8 clause and the "^M"
// at its end; both blanks around the clause stay, hence two in a row in "AT S7=45  M1". The "^M"
// inside the hang up command is kept.
TEST_F(ConfigureDialogTest, F1SavesCapitalsWithoutTheS8ClauseAndRestarts) {
  settings.comPort = "3";  // not 1 or 2, but not 0: kept
  settings.macros[4] = "1-800";
  Enters(9);
  m.keys.Type("at s7=45 s8=2 m1^M");
  Enters(1);
  m.keys.Type("+++^math0");
  m.keys.Press(key::F(1));
  EXPECT_EQ(Run(), DialogOutcome::Accepted);
  EXPECT_EQ(m.speaker.beeps, 0);
  EXPECT_EQ(settings.tildeSeconds, 2);

  Settings saved = Reload();
  EXPECT_EQ(saved.initString, "AT S7=45  M1");
  EXPECT_EQ(saved.hangUpCommand, "+++^MATH0");
  EXPECT_EQ(saved.comPort, "3");
  EXPECT_EQ(saved.baudRate, "2400");
  EXPECT_EQ(saved.cardPrefix, "0-");
  EXPECT_EQ(saved.macros[4], "1-800");
}

// Four presses enter and leave field 4, which cuts the ten-character viewer name to the field's
// eight. The card number field holds 50 characters but is not entered, so its 60 are saved whole.
TEST_F(ConfigureDialogTest, LongValueIsCutOnlyOnceItsFieldWasEntered) {
  settings.viewerCommand = "VIEWERNAME";
  settings.cardNumber = std::string(60, '1');
  Enters(4);
  m.keys.Press(key::F(1));
  EXPECT_EQ(Run(), DialogOutcome::Accepted);
  Settings saved = Reload();
  EXPECT_EQ(saved.viewerCommand, "VIEWERNA");
  EXPECT_EQ(saved.cardNumber, std::string(60, '1'));
}

// Esc goes back to the values from after the defaults were filled in, not to the empty ones
// before. That is why the speed is "2400" and not "".
TEST_F(ConfigureDialogTest, EscAfterAFailedCheckWritesNothingAndPutsTheOldValuesBack) {
  settings.viewerCommand = "MORE";
  Enters(1);
  m.keys.Type("600");
  Enters(2);
  m.keys.Type("LESS.X");
  m.keys.Press(key::F(1));
  m.keys.Press(key::kEsc);
  EXPECT_EQ(Run(), DialogOutcome::Abandoned);
  EXPECT_EQ(settings.baudRate, "2400");  // the typed 600 is gone; the default stays
  EXPECT_EQ(settings.viewerCommand, "MORE");
  EXPECT_TRUE(dir.Names().empty());
}

// A first run left with Esc goes on with the defaults in memory: the values
// read from them are those of the defaults too (a "~" waits the 2 seconds
// the register line sets, the port is port 1).
TEST_F(ConfigureDialogTest, EscOnAFirstRunKeepsTheDefaultsAndTheirValues) {
  m.keys.Press(key::kEsc);
  EXPECT_EQ(Run(), DialogOutcome::Abandoned);
  EXPECT_FALSE(FileWritten());
  EXPECT_EQ(settings.tildeDelay, "2");
  EXPECT_EQ(settings.tildeSeconds, 2);
  EXPECT_EQ(settings.portNumber, 1);
  EXPECT_EQ(settings.bitsPerSecond, 2400);
  EXPECT_EQ(settings.redialSeconds, 5);
}

// Each case starts from the full defaults, which pass, and changes only what it tests. The result
// is the number of the field at fault, or 0 if there is none. Values are emptied after the
// defaults are filled in, since filling in would replace them.
TEST(ConfigureChecks, FirstFailingCheckNamesItsField) {
  struct Case {
    void (*change)(Settings&);
    int field;
  };
  const Case cases[] = {
      {[](Settings&) {}, 0},
      {[](Settings& s) { s.comPort = "x"; }, 1},
      {[](Settings& s) { s.comPort = "7"; }, 0},
      {[](Settings& s) { s.baudRate = "600"; }, 2},
      {[](Settings& s) { s.baudRate = "300"; }, 0},
      {[](Settings& s) { s.baudRate = "1200"; }, 0},
      {[](Settings& s) { s.baudRate = "9600"; }, 0},
      {[](Settings& s) { s.dialMode = ""; }, 3},
      {[](Settings& s) { s.viewerCommand = ""; }, 4},
      {[](Settings& s) { s.viewerCommand = "TYPE."; }, 4},
      {[](Settings& s) { s.tildeDelay = ""; }, 5},
      {[](Settings& s) { s.initString = ""; }, 10},
      {[](Settings& s) { s.initString = "S8=3"; }, 10},
      {[](Settings& s) { s.hangUpCommand = ""; }, 11},
      // In order: the earliest failure wins.
      {[](Settings& s) {
         s.baudRate = "1";
         s.hangUpCommand = "";
       },
       2},
      {[](Settings& s) {
         s.comPort = "0";
         s.dialMode = "";
       },
       1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    Settings s;
    FillEmptyWithDefaults(s);
    cases[i].change(s);
    EXPECT_EQ(CheckConfigureValues(s), cases[i].field) << "case " << i;
  }
}

// The second delay is too large for a 32-bit integer. It must still pass the check and be held at
// 255 instead of overflowing or being refused.
TEST(ConfigureChecks, TildeCheckSetsTildeSeconds) {
  struct Case {
    const char* delay;
    int seconds;  // held to what the modem's pause register takes
  };
  for (const Case c : {Case{"7", 7}, Case{"99999999999", 255}}) {
    Settings s;
    FillEmptyWithDefaults(s);
    s.tildeDelay = c.delay;
    EXPECT_EQ(CheckConfigureValues(s), 0) << c.delay;
    EXPECT_EQ(s.tildeSeconds, c.seconds) << c.delay;
  }
}

// The list follows the field order but counts from 0, so values[9] and values[10] are fields 10
// and 11, the two modem commands. The size is asserted first because the indexing after it relies
// on it.
TEST(ConfigureValueList, StoringTurnsModemCommandsToCapitalsOnly) {
  Settings s;
  FillEmptyWithDefaults(s);
  std::vector<std::string> values = ConfigureValues(s);
  ASSERT_EQ(values.size(), 12u);
  EXPECT_EQ(values[2], "T");
  EXPECT_EQ(values[3], "TYPE");
  EXPECT_EQ(values[5], "5");
  values[3] = "less";
  values[9] = "atz";
  values[10] = "ath0";
  values[11] = "1-";
  StoreConfigureValues(values, s);
  EXPECT_EQ(s.viewerCommand, "less");
  EXPECT_EQ(s.initString, "ATZ");
  EXPECT_EQ(s.hangUpCommand, "ATH0");
  EXPECT_EQ(s.ignoreNumbers, "1-");
}

// A clause is "S8=" with any blanks and digits that form its number; text around it is left alone.
// In "AT S8= 5 M1" the part "S8= 5" goes and the blanks on both sides stay. With no number after
// it, as in "AT S8= M1", the blank after the "=" stays as well.
TEST(InitStringTidying, S8ClauseRemoval) {
  const std::pair<const char*, const char*> cases[] = {
      {"AT S7=45 S8=2 M1", "AT S7=45  M1"},
      {"ATS8=12M1", "ATM1"},
      {"AT S8=02 M1", "AT  M1"},  // leading zero goes with the number
      {"AT S8= 5 M1", "AT  M1"},  // so does a blank before it
      {"AT S8= M1", "AT  M1"},    // no number: only "S8=" goes
      {"AT S8=", "AT "},
      {"S8=1 AT S8=3", " AT "},  // every clause
      {"ATS8?", "ATS8?"},        // not a clause
      {"AT S18=5", "AT S18=5"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RemoveS8Clause(in), out) << in;
}

// The mark is removed only when the first "^M" in the string is also its end. "ATZ^M" has it at
// position 3 of 5 characters and loses it; "ATZ^M^M" has it at 3 of 7 and stays unchanged.
TEST(InitStringTidying, TrailingCaretMRemoval) {
  // In "AT&F^MATZ^M" the first "^M" is not at the end.
  const std::pair<const char*, const char*> cases[] = {
      {"ATZ^M", "ATZ"},
      {"AT&F^MATZ^M", "AT&F^MATZ^M"},
      {"AT&F^MATZ", "AT&F^MATZ"},
      {"ATZ^M^M", "ATZ^M^M"},
      {"^M", ""},
      {"ATZ", "ATZ"},
      {"ATZ^", "ATZ^"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RemoveTrailingCaretM(in), out) << in;
}

}  // namespace
}  // namespace vox
