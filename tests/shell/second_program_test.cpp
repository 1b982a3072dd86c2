// Two programs on one list in one folder: the second one may look but not
// change it, and a save never replaces a list it did not read.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell_fixture.h"
#include "support/padded.h"

namespace vox::test {
namespace {

void AddEntry(Shell& shell, const std::string& name) {
  shell.Press({key::F(1), KeyEvent::Plain('A'), key::kEnter});
  shell.Type(name);
  shell.Press({key::kEnter, key::kEnter});
  shell.Type("555-0" + std::to_string(name.size()));
  shell.Press(key::F(1));
}

std::vector<std::string> NamesIn(const Shell& shell, const std::string& file) {
  PhoneList list;
  list.baseName = std::filesystem::path(file).stem().string();
  std::filesystem::path dir = shell.dir.path();
  if (file.ends_with(".unsaved")) {
    std::filesystem::copy_file(dir / file, dir / "copy.lst");
    list.baseName = "copy";
  }
  ReadPhoneList(list, dir);
  std::vector<std::string> names;
  for (const PhoneEntry& e : list.entries) names.push_back(e.name);
  return names;
}

constexpr const char* kInUse = "This list is in use by another Voxtrel (PID ";

// A directory (or a link) planted under the lock file's name would turn the
// guard off unseen: the list is shown read only, and row 25 says why.
TEST(SecondProgram, ALockFileNameTakenBySomethingElseKeepsTheListReadOnly) {
  Shell shell;
  std::filesystem::create_directory(shell.dir / ".vxtr.lst.lock");
  shell.WriteSettings();
  shell.WriteList(SampleEntries(2));
  EXPECT_FALSE(shell.Run());
  EXPECT_EQ(shell.Status(),
            Padded(" Not a lock file of yours: .vxtr.lst.lock: read only.  Press a key."))
      << shell.Status();
  shell.Press(key::kSpace);
  shell.Press({key::F(1), KeyEvent::Plain('A'), key::kEnter});
  EXPECT_FALSE(shell.Run(Route::MainScreenReentry));
  EXPECT_EQ(shell.Status().find(" Not a lock file of yours"), 0u) << shell.Status();
  EXPECT_EQ(NamesIn(shell, "vxtr.lst"), (std::vector<std::string>{"Adams", "Baker"}));
}

TEST(SecondProgram, MayNotChangeAListAnotherHoldsAndLosesNoEntryOnceItMay) {
  Shell first;
  first.StartWithList(2);
  Shell second;
  second.program.dir = first.dir.path();
  EXPECT_FALSE(second.Run());  // told at once, until a key
  EXPECT_EQ(
      second.Status().find(kInUse + std::to_string(::getpid()) + "): read only.  Press a key."), 1u)
      << second.Status();

  // Every command that would change the list is refused while it is held.
  second.Press(key::kSpace);
  for (char item : {'A', 'E', 'R', 'S'}) {
    const int beeps = second.machine.speaker.beeps;
    second.Press({key::F(1), KeyEvent::Plain(static_cast<uint8_t>(item)), key::kEnter});
    EXPECT_FALSE(second.Run(Route::MainScreenReentry)) << item;
    EXPECT_EQ(second.Status().find(kInUse), 1u) << item << second.Status();
    EXPECT_EQ(second.machine.speaker.beeps, beeps + 1) << item;
    second.Press(key::kSpace);
  }
  EXPECT_EQ(NamesIn(first, "vxtr.lst"), (std::vector<std::string>{"Adams", "Baker"}));

  // The first one adds an entry and ends; the second one, which read the
  // list before, may now change it, but its save would drop that entry: it
  // is refused, its list kept beside, and the first one's entry stays.
  AddEntry(first, "Zed");
  first.Run(Route::MainScreenReentry);
  first.program.listLock.reset();
  AddEntry(second, "Yan");
  EXPECT_FALSE(second.Run(Route::MainScreenReentry));
  EXPECT_EQ(
      second.Status(),
      Padded(" Changed by another program, so not saved: see vxtr.lst.unsaved.  Press a key."))
      << second.Status();
  EXPECT_EQ(NamesIn(first, "vxtr.lst"), (std::vector<std::string>{"Adams", "Baker", "Zed"}));
  EXPECT_EQ(NamesIn(first, "vxtr.lst.unsaved"),
            (std::vector<std::string>{"Adams", "Baker", "Yan"}));

  // After the key the list is read again, and the next entry is saved with it.
  second.Press(key::kSpace);
  second.Run(Route::ListChangedElsewhere);
  AddEntry(second, "Xia");
  second.Run(Route::MainScreenReentry);
  EXPECT_EQ(NamesIn(first, "vxtr.lst"), (std::vector<std::string>{"Adams", "Baker", "Zed", "Xia"}));
}

}  // namespace
}  // namespace vox::test
