/*
 * Checks how the settings file vxtr.cnf is read and written, and how the numbers and modes derived
 * from its texts come out. The file tests put exact bytes into a temporary directory, call
 * LoadSettings or SaveSettings on it, then compare the fields, the bytes, the permissions and the
 * names left there. The value tests at the end mostly set texts by hand and call
 * ReadSettingValues, which LoadSettings leaves up to date by itself. A line's position alone
 * decides which field it fills, so the tables below depend on the order in SampleLines.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/failure.h"
#include "settings/default_settings.h"
#include "settings/settings.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

// The 25 lines of a full file, without their endings.
std::vector<std::string> SampleLines() {
  // Some entries are deliberately not in the form a save gives them: the fourth is a small p and
  // the last is a 1 without blanks, so a load followed by a save shows what gets normalised.
  return {"2", "9600",      "less -R", "p",  "2.6", "at s7=45 m1", "ATH0", "()-", "1,\"800\",555",
          "B", "C~~",       "D",       "E",  "F",   "G",           "H",    "I",   "J",
          "5", "1234 5678", "0-",      "9,", " 0 ", " 1 ",         "1"};
}

// Each line taken gets the ending, the last one too; a count of 0 gives an empty file, and a count
// beyond the list stops at its end.
std::string Joined(const std::vector<std::string>& lines, size_t count,
                   const std::string& ending = "\r\n") {
  std::string text;
  for (size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + ending;
  return text;
}

class SettingsFile : public ::testing::Test {
 protected:
  test::TempDir dir;
};

TEST_F(SettingsFile, LoadsAFullFile) {
  // The extra 26th line holds 0 while the 25th holds 1, so reading one line too far would turn
  // prefixCall off.
  dir.Write("vxtr.cnf", Joined(SampleLines(), 25) + " 0 \r\n");
  Settings s;
  ASSERT_TRUE(LoadSettings(s, dir.path()));
  EXPECT_EQ(s.comPort, "2");
  EXPECT_EQ(s.baudRate, "9600");
  EXPECT_EQ(s.viewerCommand, "less -R") << "kept as written: its arguments are case-sensitive";
  EXPECT_EQ(s.dialMode, "P");
  EXPECT_EQ(s.tildeDelay, "2.6");
  // The text 2.6 is kept as written, and the seconds derived from it are rounded to 3.
  EXPECT_EQ(s.tildeSeconds, 3);
  EXPECT_EQ(s.initString, "at s7=45 m1") << "only lines 3 and 4 are put in capitals";
  EXPECT_EQ(s.hangUpCommand, "ATH0");
  EXPECT_EQ(s.ignoreNumbers, "()-");
  EXPECT_EQ(s.macros[0], "1,\"800\",555");
  EXPECT_EQ(s.macros[2], "C~~");
  EXPECT_EQ(s.macros[9], "J");
  EXPECT_EQ(s.redialPause, "5");
  EXPECT_EQ(s.cardNumber, "1234 5678");
  EXPECT_EQ(s.cardPrefix, "0-");
  EXPECT_EQ(s.dialPrefix, "9,");
  EXPECT_EQ(s.options.keypadTones, 0);
  EXPECT_EQ(s.options.cardCall, 1);
  EXPECT_EQ(s.options.prefixCall, 1) << "a line after the 25th is ignored";
}

TEST_F(SettingsFile, SaveWritesTheExactFormatAndLoadsBack) {
  Settings s = DefaultSettings();
  // A macro with commas and quotes goes into the file bare, with no quoting or escaping, and must
  // come back unchanged.
  s.macros[4] = R"(1,"800","x")";
  s.options = {false, true, false};
  SaveSettings(s, dir.path());
  std::string expected = "1\r\n2400\r\nTYPE\r\nT\r\n2\r\nAT S7=45 M1 X4 V1 Q0 L3\r\nATH0\r\n\r\n";
  expected += "\r\n\r\n\r\n\r\n1,\"800\",\"x\"\r\n\r\n\r\n\r\n\r\n\r\n";  // macros A..J
  // The redial pause, an empty card number, the card prefix, an empty dial prefix, then the three
  // options, each as a digit between two blanks.
  expected += "5\r\n\r\n0-\r\n\r\n 0 \r\n 1 \r\n 0 \r\n";
  EXPECT_EQ(dir.Read("vxtr.cnf"), expected);
  EXPECT_EQ(fs::status(dir / "vxtr.cnf").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);

  Settings back;
  ASSERT_TRUE(LoadSettings(back, dir.path()));
  EXPECT_EQ(back.macros[4], s.macros[4]);
  EXPECT_EQ(back.initString, s.initString);
  EXPECT_EQ(back.options.cardCall, 1);
  EXPECT_EQ(back.tildeSeconds, 2);
}

TEST_F(SettingsFile, ShortFileKeepsWhatWasRead) {
  // The counts sit at the edges: 22 lines end with the dial prefix, and 23 and 24 add one option
  // each. Even 24 lines are one short of a full file, so the load returns false but keeps what it
  // read.
  for (size_t lines : {0u, 5u, 22u, 23u, 24u}) {
    test::TempDir d;
    d.Write("vxtr.cnf", Joined(SampleLines(), lines));
    Settings s;
    s.comPort = "old";
    s.dialPrefix = "old";
    s.options = {true, false, false};
    EXPECT_FALSE(LoadSettings(s, d.path())) << lines;
    EXPECT_EQ(s.comPort, lines >= 1 ? "2" : "old") << lines;
    EXPECT_EQ(s.dialPrefix, lines >= 22 ? "9," : "old") << lines;
    EXPECT_EQ(s.options.keypadTones, lines >= 23 ? 0 : 1) << lines;
    EXPECT_EQ(s.options.cardCall, lines >= 24 ? 1 : 0) << lines;
    // This option is on the 25th line, which none of these files reaches, so it keeps its starting
    // value.
    EXPECT_EQ(s.options.prefixCall, 0) << lines;
  }
}

TEST_F(SettingsFile, MissingFileLeavesEverything) {
  Settings s;
  s.comPort = "old";
  EXPECT_FALSE(LoadSettings(s, dir.path()));
  EXPECT_EQ(s.comPort, "old");
  // A failed load must not create the file either.
  EXPECT_TRUE(dir.Names().empty());
}

TEST_F(SettingsFile, ToggleLines) {
  struct Case {
    std::string line;
    int value;
  };
  // The number at the start of the line is rounded, and anything but zero means on: 0.6 becomes 1,
  // 0.4 becomes 0, and 7 and -1 both count as 1. Text without a leading number is off.
  const Case cases[] = {
      {" 1 ", 1}, {"1", 1},    {"0", 0},    {"   0", 0}, {"", 0},   {"on", 0},
      {"1x", 1},  {" 0.6", 1}, {" 0.4", 0}, {"7", 1},    {"-1", 1},
  };
  for (const auto& c : cases) {
    test::TempDir d;
    std::vector<std::string> lines(22, "x");
    d.Write("vxtr.cnf", Joined(lines, 22) + c.line + "\r\n" + c.line + "\r\n" + c.line + "\n");
    Settings s;
    ASSERT_TRUE(LoadSettings(s, d.path())) << c.line;
    EXPECT_EQ(s.options.keypadTones, c.value) << c.line;
    EXPECT_EQ(s.options.prefixCall, c.value) << c.line;
  }
}

TEST_F(SettingsFile, FileNameWithoutRegardToCaseAndLinuxLineEnds) {
  dir.Write("VXTR.CNF", Joined(SampleLines(), 25, "\n"));
  Settings s;
  ASSERT_TRUE(LoadSettings(s, dir.path()));
  EXPECT_EQ(s.viewerCommand, "less -R");
  SaveSettings(s, dir.path());
  // The save goes to the name already there; a second file in small letters beside it would leave
  // two candidates for the next load.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"VXTR.CNF"});
  std::vector<std::string> expected = SampleLines();
  // Only these two lines change in the round trip: the dial mode is capitalised and the option
  // gets its blanks. The line ends become CR LF.
  expected[3] = "P";
  expected[24] = " 1 ";
  EXPECT_EQ(dir.Read("VXTR.CNF"), Joined(expected, 25));
}

TEST_F(SettingsFile, TildeSeconds) {
  struct Case {
    std::string delay;
    int seconds;
  };
  // Held to what the modem's pause register takes, 0 to 255 seconds: a
  // hand-edited delay can neither be negative nor overflow a dial wait.
  const Case cases[] = {
      {"2", 2},  {"", 0},      {"abc", 0},   {" 3.5s", 4},         {"1.4", 1},
      {"-2", 0}, {"255", 255}, {"256", 255}, {"99999999999", 255}, {std::string(400, '9'), 255},
  };
  // The delay is rounded and then held to the range: 3.5 gives 4, -2 gives 0, 256 gives 255. The
  // text of 400 nines is beyond what a double can hold and must still end at 255.
  for (const auto& c : cases) {
    test::TempDir d;
    std::vector<std::string> lines(25, "");
    lines[4] = c.delay;
    d.Write("vxtr.cnf", Joined(lines, 25));
    Settings s;
    ASSERT_TRUE(LoadSettings(s, d.path()));
    EXPECT_EQ(s.tildeSeconds, c.seconds) << c.delay;
  }
  EXPECT_DOUBLE_EQ(NumberValue(" 2.5x"), 2.5);
}

TEST_F(SettingsFile, ReplacedFileBecomesOwnerOnly) {
  dir.Write("vxtr.cnf", "old");
  // Opened to everyone first, so the owner-only mode afterwards cannot be left over from the old
  // file.
  fs::permissions(dir / "vxtr.cnf", fs::perms::all);
  SaveSettings(Settings{}, dir.path());
  EXPECT_EQ(fs::status(dir / "vxtr.cnf").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

// Neither is replaced: a FIFO named vxtr.cnf (which also reads as a missing
// file, at once), and a file its owner made read-only.
TEST_F(SettingsFile, AFifoOrAReadOnlyFileIsNotReplaced) {
  const std::string old = Joined(SampleLines(), 25);
  struct Case {
    const char* what;
    bool fifo;
  };
  for (const Case c : {Case{"FIFO", true}, Case{"read-only file", false}}) {
    test::TempDir d;
    const fs::path file = d / "vxtr.cnf";
    if (c.fifo) {
      // Nothing opens the other end, so a plain blocking open of the FIFO would hang the test.
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    } else {
      d.Write("vxtr.cnf", old);
      // Renaming a new file over this one needs write permission on the directory only, so the
      // file's own mode has to be respected by the save itself.
      fs::permissions(file, fs::perms::owner_read);
    }
    Settings s;
    EXPECT_EQ(LoadSettings(s, d.path()), !c.fifo) << c.what;
    EXPECT_THROW(SaveSettings(s, d.path()), RuntimeFailure) << c.what;
    EXPECT_EQ(fs::is_fifo(file), c.fifo) << c.what;
    if (!c.fifo) {
      EXPECT_EQ(d.Read("vxtr.cnf"), old);
    }
    EXPECT_EQ(d.Names(), std::vector<std::string>{"vxtr.cnf"}) << c.what;
  }
}

TEST_F(SettingsFile, FailedSaveKeepsTheOldFile) {
  const std::string old = Joined(std::vector<std::string>(25, "keep"), 25);
  dir.Write("vxtr.cnf", old);
  Settings s;
  // Ten thousand characters cannot fit under the limit of 1000 bytes, so the write fails partway;
  // the old file, 25 lines of 6 bytes, is well below it.
  s.initString = std::string(10000, 'A');
  auto result =
      test::RunWithFileSizeLimit<RuntimeFailure>(1000, [&] { SaveSettings(s, dir.path()); });
  EXPECT_EQ(result, test::ChildResult::Threw);
  EXPECT_EQ(dir.Read("vxtr.cnf"), old);
  // No half-written temporary file may stay behind.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"vxtr.cnf"});
}

TEST(SettingValues, AreReadOnceFromTheTexts) {
  const struct {
    const char* text;
    int value;
  } ports[] = {{"1", 1}, {" 2", 2},   {"3", 3},   {"0", 0},
               {"", 0},  {"COM1", 0}, {"-1", -1}, {"1.5", 0}},
    speeds[] = {{"2400", 2400}, {" 2400", 2400}, {"9600.0", 9600}, {"2400 baud", 2400},
                {"300.5", 0},   {"fast", 0},     {"1e99", 1},      {"-300", -300}},
    redials[] = {{"5", 5}, {"2.5", 3}, {"x", 0}, {"-4", 0}, {"99999", kLongestRedialSeconds}};
  // One Settings object serves all the tables, so each ReadSettingValues must overwrite the
  // previous result, also when the new text has no usable number.
  Settings s = DefaultSettings();
  for (const auto& c : ports) {
    s.comPort = c.text;
    ReadSettingValues(s);
    EXPECT_EQ(s.portNumber, c.value) << '"' << c.text << '"';
  }
  for (const auto& c : speeds) {
    s.baudRate = c.text;
    ReadSettingValues(s);
    EXPECT_EQ(s.bitsPerSecond, c.value) << '"' << c.text << '"';
  }
  // The pause is rounded, 2.5 to 3, and held between 0 and kLongestRedialSeconds.
  for (const auto& c : redials) {
    s.redialPause = c.text;
    ReadSettingValues(s);
    EXPECT_EQ(s.redialSeconds, c.value) << '"' << c.text << '"';
  }
  // Only the exact text P means pulse; PT, empty and unknown texts fall back to tone.
  for (const char* mode : {"T", "", "X", "PT"}) {
    s.dialMode = mode;
    ReadSettingValues(s);
    EXPECT_EQ(s.dialing, DialMode::Tone) << mode;
  }
  s.dialMode = "P";
  ReadSettingValues(s);
  EXPECT_EQ(s.dialing, DialMode::Pulse);
}

TEST(SettingValues, FollowTheFileAlsoWhenItIsShort) {
  test::TempDir dir;
  dir.Write("vxtr.cnf", "2\r\n9600\r\nTYPE\r\np\r\n");
  Settings s;
  // Four lines are too few for a full file, yet the derived values must match the texts that were
  // read.
  EXPECT_FALSE(LoadSettings(s, dir.path()));
  EXPECT_EQ(s.portNumber, 2);
  EXPECT_EQ(s.bitsPerSecond, 9600);
  EXPECT_EQ(s.dialing, DialMode::Pulse);  // read in capitals
}

}  // namespace
}  // namespace vox
