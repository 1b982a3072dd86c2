// The commands that save the settings, with another Voxtrel on the same
// folder saving its own settings while this one waits on its list.

#include "shell/settings_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_fixture.h"

namespace vox::test {
namespace {

// The settings file's line n, without its CR LF.
std::string SettingsLine(const Shell& shell, int n) {
  std::string bytes = shell.dir.Read("vxtr.cnf");
  size_t start = 0;
  for (int i = 1; i < n; ++i) start = bytes.find("\r\n", start) + 2;
  return bytes.substr(start, bytes.find("\r\n", start) - start);
}

// What the other program saved: another hang-up command, credit card on.
std::string OtherProgramsSettings() {
  std::string bytes = SettingsFileBytes(0, 1, 0);
  bytes.replace(bytes.find("ATH0"), 4, "ATH1");
  return bytes;
}

TEST(SettingsCommands, ASaveKeepsWhatAnotherProgramSavedMeanwhile) {
  struct Case {
    const char* what;
    std::vector<KeyEvent> keys;
    const char* keypadTones;  // line 23 after the save
  };
  const Case cases[] = {
      {"F8", {key::F(8)}, " 1 "},
      {"macro editor", {key::F(1), KeyEvent::Plain('w'), key::kEnter, key::F(1)}, " 0 "},
      {"configure dialog", {key::F(1), KeyEvent::Plain('c'), key::kEnter, key::F(1)}, " 0 "},
  };
  for (const Case& c : cases) {
    Shell shell;
    shell.StartWithList(3);
    shell.dir.Write("vxtr.cnf", OtherProgramsSettings());
    for (const KeyEvent& k : c.keys) shell.Press(k);
    shell.Run(Route::MainScreenReentry);
    EXPECT_EQ(SettingsLine(shell, 7), "ATH1") << c.what;
    EXPECT_EQ(SettingsLine(shell, 23), c.keypadTones) << c.what;
    EXPECT_EQ(SettingsLine(shell, 24), " 1 ") << c.what;
    EXPECT_EQ(shell.At(13, 51, 25), "Credit card:   Yes    F9 ") << c.what;
  }
}

// The configure dialog of a first run fills in the defaults; left with Esc it
// writes nothing, and an option key then saves those defaults, not empty
// settings that would never bring the dialog back.
TEST(SettingsCommands, AFirstRunLeftWithEscSavesTheDefaultsWithAnOption) {
  Shell shell;
  shell.WriteList(SampleEntries(3));
  shell.Press({key::kEsc, key::F(8)});
  shell.Run();
  EXPECT_EQ(shell.dir.Read("vxtr.cnf"), SettingsFileBytes(1, 0, 0));
}

}  // namespace
}  // namespace vox::test
