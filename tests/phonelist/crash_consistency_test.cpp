// A program killed while it saves (power lost, SIGKILL) leaves the list as
// it was or as it was to become, never a mix of the two, cut short or empty:
// a child saves two lists in turn without end, in both ways the program
// saves a list (the writer every command uses, and the sort's scratch file
// with its backup), and is killed at a random moment, many times over.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <ctime>

#include <chrono>
#include <random>
#include <string>

#include "phonelist/list_sort.h"
#include "phonelist/phone_list.h"
#include "platform/files/safe_file.h"
#include "support/temp_dir.h"

namespace vox {
namespace {

PhoneList ListOf(int entries, const std::string& tag) {
  PhoneList list;
  for (int i = 0; i < entries; ++i) {
    PhoneEntry entry;
    entry.name = tag + " " + std::to_string(i);
    entry.note = std::string(60, tag[0]);
    entry.number = "555-" + std::to_string(1000 + i);
    entry.calls = static_cast<int16_t>(i);
    list.entries.push_back(entry);
  }
  return list;
}

// The two lists a child saves in turn: one written whole, one by a sort.
struct SavesInTurn {
  PhoneList written;
  PhoneList sorted;
};

[[noreturn]] void SaveForEver(SavesInTurn saves, const std::filesystem::path& dir) {
  for (;;) {
    WritePhoneList(saves.written, dir);
    ScratchFile scratch = CreateSortScratch(saves.sorted, dir);
    scratch.Append(EntryRecords(saves.sorted));
    ReplaceListBySorted(saves.sorted, dir, scratch);
  }
}

TEST(CrashConsistency, AKilledSaveLeavesTheOldListOrTheNewOne) {
  // Large enough that a save takes a while, so kills land inside one.
  const PhoneList a = ListOf(300, "Alpha");
  const PhoneList b = ListOf(250, "Bravo");
  const std::string aBytes = EntryRecords(a), bBytes = EntryRecords(b);
  std::mt19937 random(12345);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int runs = 0;
  for (; runs < 200 && std::chrono::steady_clock::now() < deadline; ++runs) {
    test::TempDir dir;
    WriteFileSafely(dir / "vxtr.lst", aBytes, std::filesystem::perms(0644));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForEver({.written = a, .sorted = b}, dir.path());
    // Not a wait for something to happen: a random moment to pull the plug.
    timespec pause{0,
                   static_cast<long>(std::uniform_int_distribution<int>(0, 20000)(random)) * 1000};
    ::nanosleep(&pause, nullptr);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
    const std::string list = dir.Read("vxtr.lst");
    ASSERT_TRUE(list == aBytes || list == bBytes)
        << "run " << runs << ": the list holds " << list.size() << " bytes of neither file";
    if (std::filesystem::exists(dir / "vxtr.old")) {
      const std::string backup = dir.Read("vxtr.old");
      ASSERT_TRUE(backup == aBytes || backup == bBytes) << "run " << runs << ": a torn backup";
    }
  }
  EXPECT_GE(runs, 20) << "too few runs in the time given to mean anything";
}

}  // namespace
}  // namespace vox
