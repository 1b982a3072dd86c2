// Every save the program makes, with each of its writes, flushes and
// renames failing in turn (a full disk, an I/O error, a quota): the old file
// stays byte for byte or the new one is complete, no scratch file is left
// but the sort's documented one, and the failure ends on the screen the
// command's trap names.

#include <errno.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell_fixture.h"
#include "support/failing_file_calls.h"

namespace vox::test {
namespace {

constexpr const char* kMissingFiles = "PROBLEM!  You are either in the wrong";
constexpr const char* kDiskFull = "PROBLEM!  Your disk is full.  This";
constexpr const char* kSortScratch = "tarvex.tmp";

void Open(Shell& shell, char letter) {
  shell.Press({key::F(1), KeyEvent::Plain(static_cast<uint8_t>(letter)), key::kEnter});
}

struct SaveCase {
  const char* name;
  std::function<void(Shell&)> keys;  // from the main screen, through the save
  std::vector<std::string> files;    // what the save replaces; the first is its main file
  // The problem screen a failure ends on: the missing-files screen, but
  // the sort's own passes writing its scratch file lead to the disk-full one.
  bool sortPasses = false;
};

const SaveCase kCases[] = {
    {"F8", [](Shell& s) { s.Press(key::F(8)); }, {"vxtr.cnf"}},
    {"F9", [](Shell& s) { s.Press(key::F(9)); }, {"vxtr.cnf"}},
    {"F10", [](Shell& s) { s.Press(key::F(10)); }, {"vxtr.cnf"}},
    {"configure F1",
     [](Shell& s) {
       Open(s, 'C');
       s.Type("2");
       s.Press(key::F(1));
     },
     {"vxtr.cnf"}},
    {"macro F1",
     [](Shell& s) {
       Open(s, 'W');
       s.Type("B9");
       s.Press(key::F(1));
     },
     {"vxtr.cnf"}},
    {"add",
     [](Shell& s) {
       Open(s, 'A');
       s.Type("Zed");
       s.Press(key::kEnter);
       s.Type("new");
       s.Press(key::kEnter);
       s.Type("555-0300");
       s.Press(key::F(1));
     },
     {"vxtr.lst"}},
    {"edit",
     [](Shell& s) {
       Open(s, 'E');
       s.Type("X");
       s.Press(key::F(1));
     },
     {"vxtr.lst"}},
    {"remove",
     [](Shell& s) {
       Open(s, 'R');
       s.Press({key::kDown, key::F(10), key::kEsc});
     },
     {"vxtr.lst"}},
    {"sort",
     [](Shell& s) {
       Open(s, 'S');
       s.Press({key::kDown, key::kDown, key::kEnter});  // by number, descending: a new order
     },
     {"vxtr.lst", "vxtr.old"},
     true},
};

struct Outcome {
  std::map<std::string, std::string> files;  // missing files are absent
  std::vector<std::string> names;
  std::vector<std::string> problemLines;
};

Outcome RunSave(const SaveCase& c, FailingFileCalls& calls) {
  Shell shell;
  shell.StartWithList(5);
  shell.program.files = &calls;
  c.keys(shell);
  shell.Press(key::kSpace);  // the disk-full screen waits for a key
  shell.Run(Route::MainScreenReentry);
  Outcome outcome;
  outcome.names = shell.dir.Names();
  for (const std::string& file : c.files)
    if (std::filesystem::exists(shell.dir / file)) outcome.files[file] = shell.dir.Read(file);
  outcome.problemLines = shell.program.problemLines;
  return outcome;
}

// The files as the program found them.
Outcome Before(const SaveCase& c) {
  Shell shell;
  shell.StartWithList(5);
  Outcome outcome;
  for (const std::string& file : c.files)
    if (std::filesystem::exists(shell.dir / file)) outcome.files[file] = shell.dir.Read(file);
  return outcome;
}

// Both lack the file, or both hold it with the same bytes.
bool SameFile(const Outcome& a, const Outcome& b, const std::string& file) {
  if (a.files.count(file) != b.files.count(file)) return false;
  return !a.files.count(file) || a.files.at(file) == b.files.at(file);
}

std::string Describe(FileCall call, int nth, int error) {
  return std::string(FileCallName(call)) + " #" + std::to_string(nth) + " fails with " +
         strerror(error);
}

TEST(SaveFailure, EverySaveKeepsTheOldFileOrWritesTheNewOneWholeWhateverCallFails) {
  for (const SaveCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Outcome before = Before(c);
    FailingFileCalls counter;
    const Outcome after = RunSave(c, counter);
    ASSERT_TRUE(after.problemLines.empty());
    ASSERT_NE(after.files, before.files) << "the save changes nothing";
    ASSERT_GT(counter.Count(FileCall::Rename), 0);

    for (FileCall call : kFileCalls) {
      for (int nth = 1; nth <= counter.Count(call); ++nth) {
        for (int error : {ENOSPC, EIO, EDQUOT}) {
          SCOPED_TRACE(Describe(call, nth, error));
          FailingFileCalls failing(call, nth, error);
          const Outcome got = RunSave(c, failing);
          ASSERT_TRUE(failing.failed());
          for (const std::string& file : c.files) {
            EXPECT_TRUE(SameFile(got, before, file) || SameFile(got, after, file)) << file << " is neither the old file nor the new one";
          }
          for (const std::string& name : got.names) {
            EXPECT_TRUE(name == "vxtr.cnf" || name == "vxtr.lst" || name == "vxtr.old" ||
                        (c.sortPasses && name == kSortScratch))
                << "left behind: " << name;
          }
          if (failing.failedOnFolder()) {
            // The rename is done: flushing the folder only makes it durable.
            EXPECT_TRUE(got.problemLines.empty());
            EXPECT_EQ(got.files, after.files);
            continue;
          }
          ASSERT_FALSE(got.problemLines.empty()) << "a failed save went unreported";
          const bool inPasses = c.sortPasses && call == FileCall::Write &&
                                failing.failedFile() == kSortScratch;
          EXPECT_EQ(got.problemLines[0], inPasses ? kDiskFull : kMissingFiles);
          EXPECT_EQ(got.files.at(c.files[0]), before.files.at(c.files[0]))
              << "the main file changed although the save failed";
        }
      }
    }
  }
}

}  // namespace
}  // namespace vox::test
