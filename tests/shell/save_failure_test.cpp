// Every save the program makes (the call log's creation and append among
// them), with each of its writes, flushes and renames failing in turn (a
// full disk, an I/O error, a quota): the old file stays byte for byte or the
// new one is complete, no scratch file is left but the sort's documented
// one, and the failure ends on the screen the command's trap names.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "records/call_log.h"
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

// Where a failed save ends: the missing-files screen (the sort's own
// passes writing its scratch file lead to the disk-full one), or, for the
// call log, back on the main screen; a log being made for the first call
// ends on the missing-files screen until it holds its header, and on the
// main screen after.
enum class OnFailure { ProblemScreen, SortProblemScreen, MainScreen, NewLog };

struct SaveCase {
  const char* name;
  // Scripts the keys from the main screen through the save, or sets up
  // what the save needs; gives the route to run from.
  std::function<Route(Shell&)> drive;
  std::vector<std::string> files;  // what the save changes; the first is its main file
  OnFailure onFailure = OnFailure::ProblemScreen;
};

Route FromMainScreen(Shell&) { return Route::MainScreenReentry; }

// A call to the second entry, timed and noted, handed to the call log as
// the end of a call hands it: the first call of the list, with no log yet.
Route LogTheFirstCall(Shell& s) {
  CallRecord& record = s.program.callRecord;
  record.label = "Baker";
  record.number = "55501 11";
  record.startDate = "12-30-2026";
  record.startTime = "07:55:00";
  record.lengthText = "OO:O2:15";
  record.noteLines[0] = "rang back";
  record.entryIndex = 2;
  return Route::LogCall;
}

// The same call handed to an existing log.
Route LogACall(Shell& s) {
  EXPECT_EQ(CreateCallLog(s.dir.path(), "vxtr"), LogWrite::Written);
  return LogTheFirstCall(s);
}

const SaveCase kCases[] = {
    {"F8",
     [](Shell& s) {
       s.Press(key::F(8));
       return FromMainScreen(s);
     },
     {"vxtr.cnf"}},
    {"F9",
     [](Shell& s) {
       s.Press(key::F(9));
       return FromMainScreen(s);
     },
     {"vxtr.cnf"}},
    {"F10",
     [](Shell& s) {
       s.Press(key::F(10));
       return FromMainScreen(s);
     },
     {"vxtr.cnf"}},
    {"configure F1",
     [](Shell& s) {
       Open(s, 'C');
       s.Type("2");
       s.Press(key::F(1));
       return FromMainScreen(s);
     },
     {"vxtr.cnf"}},
    {"macro F1",
     [](Shell& s) {
       Open(s, 'W');
       s.Type("B9");
       s.Press(key::F(1));
       return FromMainScreen(s);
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
       return FromMainScreen(s);
     },
     {"vxtr.lst"}},
    {"edit",
     [](Shell& s) {
       Open(s, 'E');
       s.Type("X");
       s.Press(key::F(1));
       return FromMainScreen(s);
     },
     {"vxtr.lst"}},
    {"remove",
     [](Shell& s) {
       Open(s, 'R');
       s.Press({key::kDown, key::F(10), key::kEsc});
       return FromMainScreen(s);
     },
     {"vxtr.lst"}},
    {"sort",
     [](Shell& s) {
       Open(s, 'S');
       s.Press({key::kDown, key::kDown, key::kEnter});  // by number, descending: a new order
       return FromMainScreen(s);
     },
     {"vxtr.lst", "vxtr.old"},
     OnFailure::SortProblemScreen},
    // The record appended, then the entry's count raised and the list saved.
    {"call log", LogACall, {"vxtr.log", "vxtr.lst"}, OnFailure::MainScreen},
    // The log made with its header, then as above.
    {"new call log", LogTheFirstCall, {"vxtr.log", "vxtr.lst"}, OnFailure::NewLog},
};

struct Outcome {
  std::map<std::string, std::string> files;  // missing files are absent
  std::vector<std::string> names;
  std::vector<std::string> problemLines;
  bool mainScreen = false;  // the main screen is up
};

Outcome RunSave(const SaveCase& c, FailingFileCalls& calls) {
  Shell shell;
  shell.StartWithList(5);
  shell.program.files = &calls;
  const Route from = c.drive(shell);
  shell.Press(key::kSpace);  // the disk-full screen waits for a key
  shell.Run(from);
  Outcome outcome;
  outcome.names = shell.dir.Names();
  for (const std::string& file : c.files)
    if (std::filesystem::exists(shell.dir / file)) outcome.files[file] = shell.dir.Read(file);
  outcome.problemLines = shell.program.problemLines;
  outcome.mainScreen = shell.Row(10).find("ENTER=dial") != std::string::npos;
  return outcome;
}

// The files as the program found them.
Outcome Before(const SaveCase& c) {
  Shell shell;
  shell.StartWithList(5);
  c.drive(shell);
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

// Each error, as a call that fails outright and as a write that fails after
// putting part of its bytes on disk.
constexpr std::pair<int, bool> kFailures[] = {
    {ENOSPC, false}, {EIO, false}, {EDQUOT, false}, {ENOSPC, true}, {EDQUOT, true}};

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

    // For a new log: how many failures left no log, and how many its header
    // alone (both must happen, or the creation's calls were never failed).
    int noLog = 0;
    int headerOnly = 0;
    for (FileCall call : kFileCalls) {
      for (int nth = 1; nth <= counter.Count(call); ++nth) {
        for (auto [error, partWritten] : kFailures) {
          if (partWritten && call != FileCall::Write) continue;
          SCOPED_TRACE(Describe(call, nth, error) + (partWritten ? " after writing part" : ""));
          FailingFileCalls failing(
              {.call = call, .nth = nth, .error = error, .partWritten = partWritten});
          const Outcome got = RunSave(c, failing);
          ASSERT_TRUE(failing.failed());
          // A new log may also be left holding its header alone.
          const bool headerAlone = c.onFailure == OnFailure::NewLog &&
                                   got.files.count(c.files[0]) &&
                                   got.files.at(c.files[0]) == CallLogHeader();
          for (const std::string& file : c.files) {
            EXPECT_TRUE(SameFile(got, before, file) || SameFile(got, after, file) ||
                        (file == c.files[0] && headerAlone))
                << file << " is neither the old file nor the new one";
          }
          for (const std::string& name : got.names) {
            // A record the log did not take is kept beside it.
            const bool keptRecord =
                name == "vxtr.log.unsaved" &&
                (c.onFailure == OnFailure::MainScreen || c.onFailure == OnFailure::NewLog);
            EXPECT_TRUE(name == "vxtr.cnf" || name == "vxtr.lst" || name == "vxtr.old" ||
                        name == "vxtr.log" || keptRecord ||
                        (c.onFailure == OnFailure::SortProblemScreen && name == kSortScratch))
                << "left behind: " << name;
          }
          if (failing.failedOnFolder()) {
            // The rename is done: flushing the folder only makes it durable.
            EXPECT_TRUE(got.problemLines.empty());
            EXPECT_EQ(got.files, after.files);
            continue;
          }
          if (c.onFailure == OnFailure::NewLog && !got.files.count(c.files[0])) {
            // The log could not be made: nothing else was written.
            ++noLog;
            ASSERT_FALSE(got.problemLines.empty()) << "a failed log creation went unreported";
            EXPECT_EQ(got.problemLines[0], kMissingFiles);
            EXPECT_EQ(got.files.at(c.files[1]), before.files.at(c.files[1]));
            continue;
          }
          if (c.onFailure == OnFailure::MainScreen || c.onFailure == OnFailure::NewLog) {
            EXPECT_TRUE(got.problemLines.empty());
            EXPECT_TRUE(got.mainScreen) << "the failure did not end on the main screen";
            // The log is written first: a failed append leaves the count alone.
            headerOnly += headerAlone;
            if (headerAlone || SameFile(got, before, c.files[0])) {
              EXPECT_EQ(got.files.at(c.files[1]), before.files.at(c.files[1]));
            }
            continue;
          }
          ASSERT_FALSE(got.problemLines.empty()) << "a failed save went unreported";
          const bool inPasses = c.onFailure == OnFailure::SortProblemScreen &&
                                call == FileCall::Write && failing.failedFile() == kSortScratch;
          EXPECT_EQ(got.problemLines[0], inPasses ? kDiskFull : kMissingFiles);
          EXPECT_EQ(got.files.at(c.files[0]), before.files.at(c.files[0]))
              << "the main file changed although the save failed";
        }
      }
    }
    if (c.onFailure == OnFailure::NewLog) {
      EXPECT_GT(noLog, 0) << "no failure hit the log's creation";
      EXPECT_GT(headerOnly, 0) << "no failure hit the first append";
    }
  }
}

}  // namespace
}  // namespace vox::test
