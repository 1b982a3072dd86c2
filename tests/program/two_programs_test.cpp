// Two Voxtrels and the import on one list in one folder, as real programs:
// the second may only look, and no save loses the other's entry.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/padded.h"
#include "support/pty_terminal.h"
#include "support/settings_file_bytes.h"
#include "support/temp_dir.h"

extern char** environ;

namespace vox::test {
namespace {

const std::map<std::string, std::string> kEnvironment = {
    {"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"VOXTREL_COM1", ""}};

std::string Record(const std::string& name) {
  return Padded(name, 36) + " 0\r\n" + Padded("", 60) + "\r\n" + Padded("555-0100", 60) + "\r\n";
}

void StartIn(PtyTerminal& terminal, const std::filesystem::path& dir) {
  const std::string workDir = dir.string();
  terminal.Start(kEnvironment, [workDir](int) {
    if (::chdir(workDir.c_str()) != 0) return 126;
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    ::execl(VOXTREL_BINARY, "voxtrel", static_cast<char*>(nullptr));
    return 127;
  });
}

bool RowShows(PtyTerminal& terminal, int row, const std::string& text) {
  return terminal.PumpUntil([&] {
    return terminal.TextAt({row, 1}, 80).find(text) != std::string::npos;
  });
}

bool ScreenHolds(const PtyTerminal& terminal, const std::string& text) {
  for (int row = 1; row <= 25; ++row)
    if (terminal.TextAt({row, 1}, 80).find(text) != std::string::npos) return true;
  return false;
}

// A key for the row-25 notice, then a wait until the main screen has it
// back: a screen that empties the keyboard as it opens would drop keys typed
// before it.
void Dismiss(PtyTerminal& terminal) {
  terminal.Send(" ");
  terminal.PumpUntil([&] { return !ScreenHolds(terminal, "Press a key."); });
}

// The main list back after a command: keys typed before it would be
// emptied away as it opens.
bool MainScreenBack(PtyTerminal& terminal) {
  return terminal.PumpUntil([&] {
    return ScreenHolds(terminal, "Version 3.00") &&
           !ScreenHolds(terminal, "F1=Save    ESC=Abort") && !ScreenHolds(terminal, "Press a key.");
  });
}

// Adds an entry through the options menu and its form, each key sent once
// its screen is up. False when the program refused before the form.
bool AddEntry(PtyTerminal& terminal, const std::string& name) {
  terminal.Send("\x1bOP");
  if (!terminal.PumpUntil([&] { return ScreenHolds(terminal, "ENTER=pick     ESC=back"); }))
    return false;
  terminal.Send("A\r");
  terminal.PumpUntil([&] {
    return ScreenHolds(terminal, "F1=Save    ESC=Abort") || ScreenHolds(terminal, "Press a key.");
  });
  if (!ScreenHolds(terminal, "F1=Save    ESC=Abort")) return false;
  terminal.Send(name + "\r\r555-0100\x1bOP");
  return true;
}

// voxtrel-import run in dir: its exit status, its standard error in "err".
int RunImport(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string err = (dir / "err").string();
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<char*> argv{const_cast<char*>("voxtrel-import")};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, VOXTREL_IMPORT, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TwoPrograms, TheSecondOnOneListMayOnlyLookAndNoSaveLosesTheFirstOnesEntry) {
  TempDir dir;
  dir.Write("vxtr.cnf", SettingsFileBytes());
  dir.Write("vxtr.lst", Record("Adams") + Record("Baker"));
  dir.Write("one.vcf", "BEGIN:VCARD\r\nFN:Imported\r\nTEL:555-0200\r\nEND:VCARD\r\n");
  PtyTerminal first;
  StartIn(first, dir.path());
  ASSERT_TRUE(RowShows(first, 18, "Version 3.00"));
  const std::string pid =
      dir.Read(".vxtr.lst.lock").substr(0, dir.Read(".vxtr.lst.lock").find('\n'));

  PtyTerminal second;
  StartIn(second, dir.path());
  ASSERT_TRUE(RowShows(second, 25, "in use by another Voxtrel (PID " + pid + "): read only."))
      << second.TextAt({25, 1}, 80);
  Dismiss(second);
  EXPECT_FALSE(AddEntry(second, "Refused"));
  ASSERT_TRUE(RowShows(second, 25, "in use by another Voxtrel (PID " + pid + ")"));
  Dismiss(second);

  EXPECT_EQ(RunImport(dir.path(), {"--append", "one.vcf", "vxtr"}), 1);
  EXPECT_EQ(dir.Read("err"),
            "voxtrel-import: vxtr.lst is in use by Voxtrel (PID " + pid + "); nothing written\n");

  ASSERT_TRUE(AddEntry(first, "Zed"));
  ASSERT_TRUE(
      first.PumpUntil([&] { return dir.Read("vxtr.lst").find("Zed") != std::string::npos; }));
  ASSERT_TRUE(MainScreenBack(first));
  first.Send("\x1b");  // the first one ends, and lets go of the list
  ASSERT_TRUE(first.WaitForEnd());

  // The second read the list before Zed was added: its save is refused.
  ASSERT_TRUE(AddEntry(second, "Yan"));
  ASSERT_TRUE(
      RowShows(second, 25, "Changed by another program, so not saved: see vxtr.lst.unsaved."))
      << second.TextAt({25, 1}, 80);
  EXPECT_EQ(dir.Read("vxtr.lst"), Record("Adams") + Record("Baker") + Record("Zed"));
  EXPECT_EQ(dir.Read("vxtr.lst.unsaved"), Record("Adams") + Record("Baker") + Record("Yan"));
  Dismiss(second);  // the list is read again: the next save keeps Zed
  ASSERT_TRUE(MainScreenBack(second));
  ASSERT_TRUE(AddEntry(second, "Xia"));
  ASSERT_TRUE(
      second.PumpUntil([&] { return dir.Read("vxtr.lst").find("Xia") != std::string::npos; }));
  ASSERT_TRUE(MainScreenBack(second));
  EXPECT_EQ(dir.Read("vxtr.lst"),
            Record("Adams") + Record("Baker") + Record("Zed") + Record("Xia"));
  second.Send("\x1b");
  ASSERT_TRUE(second.WaitForEnd());
  EXPECT_FALSE(std::filesystem::exists(dir / ".vxtr.lst.lock"));
  EXPECT_EQ(RunImport(dir.path(), {"--append", "one.vcf", "vxtr"}), 0);
}

}  // namespace
}  // namespace vox::test
