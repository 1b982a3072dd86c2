/*
 * Plays the menu commands that add, edit, remove, sort, load and create telephone lists from
 * scripted keys, then checks the screen cells, the beeps, the program's state and the files left
 * in the test's folder. Keys are queued first and taken by the next Run, which stops when a
 * command wants a key and none is left. A test can therefore stop inside a window to look at it,
 * then queue the whole command again to go further. Files, the loaded list and the bar's place
 * carry over from one run to the next, so the order of the runs within a test matters.
 */
#include "shell/list_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell_fixture.h"
#include "support/file_size_limit.h"
#include "support/padded.h"
#include "support/unprivileged.h"

namespace vox::test {
namespace {

// F1, the item's first letter and Enter: the command starts.
void Open(Shell& shell, char letter) {
  // This only queues the keys. The caller may add more for the opened command, and nothing happens
  // before the next Run.
  shell.Press({key::F(1), KeyEvent::Plain(static_cast<uint8_t>(letter)), key::kEnter});
}

// Gives a braced list the vector type, so that the entries inside need no type of their own at the
// call.
std::vector<ListEntry> Entries(std::initializer_list<ListEntry> entries) { return entries; }

// ShowsProblem compares for equality, not for a prefix, so both texts must be the complete first
// line of their screen.
constexpr const char* kMissingFiles = "PROBLEM!  You are either in the wrong";
constexpr const char* kDiskFull = "PROBLEM!  Your disk is full.  This";

bool ShowsProblem(const Shell& shell, const char* firstLine) {
  return !shell.program.problemLines.empty() && shell.program.problemLines[0] == firstLine;
}

// Carries the answer out of the callback below, which returns nothing: throwing it means the
// expected screen was seen.
struct SawProblemScreen {};

// The scripted keys from the main screen on a disk that takes 1000 bytes
// per file: whether the run ended on the problem screen of that first line.
ChildResult RunOnFullDisk(Shell& shell, const char* firstLine) {
  // Callers look for ChildResult::Threw. A run that ends on another screen, or on none, throws
  // nothing here and so fails their check. The limit counts per file, so a list under test must
  // need more than 1000 bytes for its save to fail.
  return RunWithFileSizeLimit<SawProblemScreen>(1000, [&] {
    shell.Run(Route::MainScreenReentry);
    if (ShowsProblem(shell, firstLine)) throw SawProblemScreen{};
  });
}

// --- adding and editing ----------------------------------------------------

// A run that waits for a key unwinds the command it was in, so each run
// below opens its command again from the main screen.
TEST(AddEntry, TheFormAddsAtTheEndUntilTheListHolds300) {
  // With 299 entries there is room for exactly one more, so the same list covers both the last add
  // that succeeds and the first that is turned away.
  Shell shell;
  shell.StartWithList(299);
  Open(shell, 'A');
  // No key follows the opening ones, so the run stops with the empty form on the screen for the
  // checks below.
  shell.Run(Route::MainScreenReentry);
  EXPECT_NE(shell.Row(11).find("Add to Voxtrel's list"), std::string::npos);
  EXPECT_EQ(shell.At(14, 11, 5), "Name:");
  EXPECT_EQ(shell.At(20, 11, 7), "Number:");
  EXPECT_NE(shell.Row(23).find(" F1=Save    ESC=Abort "), std::string::npos);
  EXPECT_EQ(shell.Attr(15, 11), attr::kBlackOnGrey);

  // Each Enter moves on to the next field, name to note to number, and F1 saves from the last one.
  Open(shell, 'A');
  shell.Type("Zed");
  shell.Press(key::kEnter);
  shell.Type("the last one");
  shell.Press(key::kEnter);
  shell.Type("555-0300");
  shell.Press(key::F(1));
  shell.Run(Route::MainScreenReentry);
  std::vector<ListEntry> expected = SampleEntries(299);
  // A new entry starts with a call count of 0 and goes after the 299 that were there.
  expected.push_back({"Zed", "the last one", "555-0300", 0});
  // Compared inside EXPECT_TRUE so that a failure does not print two files of 300 records.
  EXPECT_TRUE(shell.dir.Read("vxtr.lst") == ListFileBytes(expected));
  EXPECT_EQ(shell.program.list.count(), 300);  // read back by the restart

  // Full: the message, and no form.
  const int beeps = shell.machine.speaker.beeps;
  // The list now holds 299 + 1 = 300 entries, so the command has to stop at the message with one
  // beep.
  Open(shell, 'A');
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.Status(),
            Padded(" There is only enough room for 300 entries.   Press a key to continue.", 80));
  EXPECT_EQ(shell.machine.speaker.beeps, beeps + 1);
  EXPECT_EQ(shell.Row(11).find("Add to Voxtrel's list"), std::string::npos);
  // The run before ended while the message waited. The command is opened again, this time with a
  // key that answers the message.
  Open(shell, 'A');
  shell.Press(key::kSpace);
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.At(18, 57, 12), "Version 3.00");  // back on the main screen
  EXPECT_NE(shell.Row(10).find("ENTER=dial"), std::string::npos);
  EXPECT_TRUE(shell.dir.Read("vxtr.lst") == ListFileBytes(expected));
}

// Each case breaks one condition for saving and keeps the others. The Esc case has a name and a
// number that would be accepted, so the last key alone explains the unchanged file.
TEST(AddEntry, EscOrAnEmptyNameOrNumberAddsNothing) {
  struct Case {
    const char* what;
    std::string name, note, number;
    KeyEvent last;
  };
  const Case cases[] = {
      {"Esc after every field", "Zed", "note", "555", key::kEsc},
      {"no number", "Zed", "note", "", key::F(1)},
      {"no name", "", "note", "555", key::F(1)},
      {"blanks for a name", "   ", "note", "555", key::F(1)},
  };
  // Every case gets a shell of its own, so an entry added by mistake in one cannot upset the count
  // in the next.
  for (const Case& c : cases) {
    Shell shell;
    shell.StartWithList(3);
    const std::string before = shell.dir.Read("vxtr.lst");
    Open(shell, 'A');
    shell.Type(c.name);
    shell.Press(key::kEnter);
    shell.Type(c.note);
    shell.Press(key::kEnter);
    shell.Type(c.number);
    shell.Press(c.last);
    shell.Run(Route::MainScreenReentry);
    EXPECT_EQ(shell.dir.Read("vxtr.lst"), before) << c.what;
    EXPECT_EQ(shell.program.list.count(), 3) << c.what;
    EXPECT_NE(shell.Row(10).find("ENTER=dial"), std::string::npos) << c.what;  // restarted
  }
}

// Of the 15 characters typed, 12 are kept, with letters put in capitals, and 3 are refused with a
// beep each. The 14 cells read from the field are those 12 and two blanks.
TEST(AddEntry, TheNumberFieldTakesOnlyDialCharactersInCapitals) {
  Shell shell;
  shell.StartWithList(1);
  auto typeEntry = [&] {
    Open(shell, 'A');
    shell.Type("Zed");
    // The two Enters pass over the note, which may stay empty: the entry is still saved further
    // down.
    shell.Press({key::kEnter, key::kEnter});
    shell.Type("abc+ k9t|~#*()-");
  };
  typeEntry();
  // The typed keys are only queued at this point, so the count is taken before the first of them
  // can beep.
  const int beeps = shell.machine.speaker.beeps;
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.At(21, 11, 14), "ABC9T|~#*()-  ");
  EXPECT_EQ(shell.machine.speaker.beeps, beeps + 3);  // "+", the blank and "k"
  // The run before stopped in the form without saving, so the entry is typed afresh before F1.
  typeEntry();
  shell.Press(key::F(1));
  shell.Run(Route::MainScreenReentry);
  // An ASSERT, because the next line indexes the second entry and must not run without one.
  ASSERT_EQ(shell.program.list.count(), 2);
  EXPECT_EQ(shell.program.list.entries[1].number, "ABC9T|~#*()-");
}

// The three entries have different counts, 4, 7 and 9, so a count that was reset or taken from a
// neighbour would show in the file.
TEST(EditEntry, ChangesTheHighlightedEntryInItsPlaceKeepingItsCount) {
  Shell shell;
  shell.StartWithList(
      Entries({{"Adams", "a", "1", 4}, {"Baker", "b", "2", 7}, {"Carter", "c", "3", 9}}));
  // Moves the bar to the second entry. Its place outlives the run, so the second opening below
  // needs no further key.
  shell.Press(key::kDown);
  Open(shell, 'E');
  shell.Run(Route::MainScreenReentry);
  EXPECT_NE(shell.Row(11).find("Edit an entry"), std::string::npos);
  EXPECT_EQ(shell.At(15, 11, 6), "Baker ");
  EXPECT_EQ(shell.At(21, 11, 2), "2 ");

  Open(shell, 'E');  // the bar is still on Baker
  shell.Type("X");   // inserted at the start of the old name
  // The cursor starts at the front of a field, which is why X gives XBaker. End is needed to
  // append, so that "2" and "-9" become "2-9".
  shell.Press({key::kEnter, key::kEnter, key::kEnd});
  shell.Type("-9");
  shell.Press(key::F(1));
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.dir.Read("vxtr.lst"),
            ListFileBytes(Entries(
                {{"Adams", "a", "1", 4}, {"XBaker", "b", "2-9", 7}, {"Carter", "c", "3", 9}})));
}

TEST(EditEntry, EscOrAnEmptyNameOrNumberChangesNothing) {
  struct Case {
    const char* what;
    std::vector<KeyEvent> keys;  // in the form over Baker's entry
  };
  // The erasing cases need one Del for each character of the old text: five for Baker and eight
  // for 555-0111. With fewer, something would remain and the edit would be saved.
  const Case cases[] = {
      {"Esc after a change", {KeyEvent::Plain('X'), key::kEsc}},
      {"the name erased", {key::kDel, key::kDel, key::kDel, key::kDel, key::kDel, key::F(1)}},
      {"the number erased",
       {key::kEnter, key::kEnter, key::kDel, key::kDel, key::kDel, key::kDel, key::kDel, key::kDel,
        key::kDel, key::kDel, key::F(1)}},  // 555-0111
  };
  for (const Case& c : cases) {
    Shell shell;
    shell.StartWithList(3);
    const std::string before = shell.dir.Read("vxtr.lst");
    // All the cases edit the second entry, whose name is checked again in memory at the end.
    shell.Press(key::kDown);
    Open(shell, 'E');
    for (const KeyEvent& k : c.keys) shell.Press(k);
    shell.Run(Route::MainScreenReentry);
    EXPECT_EQ(shell.dir.Read("vxtr.lst"), before) << c.what;
    EXPECT_EQ(shell.program.list.entries[1].name, "Baker") << c.what;
    EXPECT_NE(shell.Row(10).find("ENTER=dial"), std::string::npos) << c.what;  // restarted
  }
}

// Add and edit share the same failure: the save does not fit, the old file stays byte for byte,
// and no half-written file is left beside it.
TEST(AddEntry, AFailedSaveOfAnAddOrEditShowsTheMissingFilesScreenAndKeepsTheList) {
  for (char command : {'A', 'E'}) {
    Shell shell;
    // Thirty records make the file too large for the 1000 bytes allowed. A short list would be
    // saved without trouble and the test would fail.
    shell.StartWithList(30);
    const std::string before = shell.dir.Read("vxtr.lst");
    Open(shell, command);
    // For the edit these texts go in front of the old name and number. What matters is only that
    // neither field is empty, so that F1 does try to save.
    shell.Type("Zed");
    shell.Press({key::kEnter, key::kEnter});
    shell.Type("555");
    shell.Press(key::F(1));
    EXPECT_EQ(RunOnFullDisk(shell, kMissingFiles), ChildResult::Threw) << command;
    EXPECT_EQ(shell.dir.Read("vxtr.lst"), before) << command;
    EXPECT_EQ(shell.dir.Names(), (std::vector<std::string>{"vxtr.cnf", "vxtr.lst"})) << command;
  }
}

// --- removing --------------------------------------------------------------

const std::vector<ListEntry> kThree = {
    {"Adams", "a", "1", 4}, {"Baker", "b", "2", 7}, {"Carter", "c", "3", 9}};

// After a delete the window stays open and is drawn again from the shortened list, so one run
// shows both the new file and the new rows.
TEST(RemoveEntries, F10DeletesTheHighlightedEntryAndTheWindowShowsTheFile) {
  Shell shell;
  shell.StartWithList(kThree);
  Open(shell, 'R');
  // Down puts the bar on Baker, so the entry that goes is the middle one and Carter moves up from
  // row 14 to row 13.
  shell.Press({key::kDown, key::F(10)});
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.dir.Read("vxtr.lst"), ListFileBytes({kThree[0], kThree[2]}));
  EXPECT_NE(shell.Row(10).find("F10=delete         ESC=Quit"), std::string::npos);
  EXPECT_NE(shell.Row(22).find(" Total entries: 2 "), std::string::npos);
  EXPECT_EQ(shell.At(11, 13, 18), " F5=narrow search ");
  EXPECT_EQ(shell.At(12, 4, 5), "Adams");
  EXPECT_EQ(shell.At(13, 4, 6), "Carter");
  EXPECT_EQ(shell.Attr(12, 4), attr::kBlackOnGrey);  // the bar back on the first entry
  EXPECT_EQ(shell.Attr(13, 4), attr::kWhiteOnRed);
  // Row 25 shows the note of the entry under the bar, here the "a" of Adams.
  EXPECT_EQ(shell.Status().substr(0, 1), "a");

  Open(shell, 'R');
  shell.Press(key::kEsc);  // back to the main screen, nothing more written
  shell.Run(Route::MainScreenReentry);
  EXPECT_NE(shell.Row(10).find("ENTER=dial"), std::string::npos);
  EXPECT_EQ(shell.At(18, 57, 12), "Version 3.00");
  EXPECT_EQ(shell.dir.Read("vxtr.lst"), ListFileBytes({kThree[0], kThree[2]}));
}

// Both cases must remove Carter. The search gets "cA", where both letters differ in case from the
// "Ca" of the name, so it has to ignore case. The entries start at row 12, so the double click on
// row 14 hits the third one.
TEST(RemoveEntries, TheEntryFoundByTheSearchOrDoubleClickedIsDeleted) {
  struct Case {
    const char* what;
    std::vector<KeyEvent> keys;
  };
  const Case cases[] = {
      {"F5 then F10",
       {key::F(5), KeyEvent::Plain('c'), KeyEvent::Plain('A'), key::kEnter, key::F(10)}},
      {"a double click", {KeyEvent::DoubleClick(14, 10)}},
  };
  for (const Case& c : cases) {
    Shell shell;
    shell.StartWithList(kThree);
    Open(shell, 'R');
    for (const KeyEvent& k : c.keys) shell.Press(k);
    shell.Run(Route::MainScreenReentry);
    EXPECT_EQ(shell.dir.Read("vxtr.lst"), ListFileBytes({kThree[0], kThree[1]})) << c.what;
  }
}

TEST(RemoveEntries, ShiftTabDeletesNothing) {
  Shell shell;
  shell.StartWithList(kThree);
  Open(shell, 'R');
  shell.Press(key::kShiftTab);
  shell.Run(Route::MainScreenReentry);
  // The whole file is compared, so neither a lost record nor a changed one would pass.
  EXPECT_EQ(shell.dir.Read("vxtr.lst"), ListFileBytes(kThree));
}

// Removing the only entry is allowed, but it brings up a message instead of an empty window. The
// first run stops at that message, and the second answers it.
TEST(RemoveEntries, TheLastEntryGoesAndTheSampleListFollows) {
  Shell shell;
  shell.StartWithList({kThree[0]});
  Open(shell, 'R');
  shell.Press(key::F(10));
  const int beeps = shell.machine.speaker.beeps;
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.dir.Read("vxtr.lst"), "");
  EXPECT_EQ(shell.machine.speaker.beeps, beeps + 1);
  EXPECT_NE(shell.Row(14).find("You must keep at least one"), std::string::npos);
  EXPECT_NE(shell.Row(16).find("entry in the list at all times."), std::string::npos);
  EXPECT_NE(shell.Row(18).find("Press a key to continue."), std::string::npos);
  EXPECT_NE(shell.Row(22).find(" Total entries: 0 "), std::string::npos);
  Open(shell, 'R');  // the list is empty now: the message at once
  shell.Press(key::kSpace);
  shell.Run(Route::MainScreenReentry);
  // With no entry left to load, the main screen shows the sample entry.
  EXPECT_EQ(shell.At(12, 4, 12), "Sample Entry");
  EXPECT_EQ(shell.dir.Read("vxtr.lst"), "");  // the sample is in memory only
}

// The file holds two records more than the program loads. A delete must rewrite the file from all
// 302 records, not from the 300 in memory, or the last two would be lost.
TEST(RemoveEntries, RecordsBeyondTheLimitMoveUpAndStay) {
  Shell shell;
  shell.StartWithList(302);
  EXPECT_EQ(
      shell.Status(),
      Padded(" Only the first 300 entries of this list are shown.   Press a key to continue.", 80));
  Open(shell, 'R');
  shell.Press(key::F(10));
  shell.Run(Route::MainScreenReentry);
  // The expected file has 301 records, so the list in memory is full again.
  std::vector<ListEntry> rest = SampleEntries(302);
  rest.erase(rest.begin());
  EXPECT_TRUE(shell.dir.Read("vxtr.lst") == ListFileBytes(rest));
  EXPECT_EQ(shell.program.list.count(), 300);
  // Index 299 is the 300th place. With Adams gone, the record that was 301st has moved into it.
  EXPECT_EQ(shell.program.list.entries[299].name, "Person 301");
  // Told once for the list, not at every reading: the edit left with Esc
  // reads the list again.
  Open(shell, 'E');
  shell.Press(key::kEsc);
  shell.Run(Route::MainScreenReentry);
  // Baker is now the first entry, and its note in row 25 shows that the notice about the limit did
  // not come back.
  EXPECT_EQ(shell.Status().substr(0, 13), "Note of Baker");
}

// The rewrite after a delete is still 29 records long, so it too runs into the limit of 1000
// bytes.
TEST(RemoveEntries, AFullDiskKeepsTheList) {
  Shell shell;
  shell.StartWithList(30);
  const std::string before = shell.dir.Read("vxtr.lst");
  Open(shell, 'R');
  shell.Press(key::F(10));
  EXPECT_EQ(RunOnFullDisk(shell, kMissingFiles), ChildResult::Threw);
  EXPECT_EQ(shell.dir.Read("vxtr.lst"), before);
  EXPECT_EQ(shell.dir.Names(), (std::vector<std::string>{"vxtr.cnf", "vxtr.lst"}));
}

// A blank line after the 300th record is no record: it is not kept, so the
// rewritten file holds whole records only and reads back.
TEST(RemoveEntries, ABlankLineAfterThe300thRecordIsDroppedNotMovedUp) {
  Shell shell;
  shell.WriteSettings();
  // The extra line end stands where a 301st record would begin, which tests how the reader tells
  // leftover bytes from a record.
  shell.dir.Write("vxtr.lst", ListFileBytes(SampleEntries(300)) + "\r\n");
  shell.Run();
  EXPECT_EQ(shell.Status().substr(0, 13), "Note of Adams") << "no notice: nothing lies beyond";
  Open(shell, 'R');
  shell.Press(key::F(10));
  shell.Run(Route::MainScreenReentry);
  EXPECT_TRUE(shell.program.problemLines.empty());
  std::vector<ListEntry> rest = SampleEntries(300);
  rest.erase(rest.begin());
  EXPECT_TRUE(shell.dir.Read("vxtr.lst") == ListFileBytes(rest));
  // One of the 300 was deleted and nothing moved up to take its place, unlike in the test with 302
  // records.
  EXPECT_EQ(shell.program.list.count(), 299);
  shell.Press(key::kEsc);
  shell.Run(Route::MainScreenReentry);
  // Emptied so that the last check speaks only of the start that follows.
  shell.program.problemLines.clear();
  shell.Run(Route::RestartPath);  // a later start reads it as well
  EXPECT_TRUE(shell.program.problemLines.empty());
  EXPECT_EQ(shell.program.list.count(), 299);
}

// --- sorting ---------------------------------------------------------------

std::vector<std::string> NamesIn(const PhoneList& list) {
  std::vector<std::string> names;
  for (const PhoneEntry& e : list.entries) names.push_back(e.name);
  return names;
}

// Runs the six orders over small lists and checks the order in memory, the backup byte for byte,
// and that the scratch file is gone after a finished sort.
TEST(SortList, EachOrderSortsTheFileAndKeepsTheOldOneAsBackup) {
  // Capitals and small letters are mixed on purpose. Compared as bytes, "adams" would come after
  // "Smith", whereas the expected order ignores case.
  const std::vector<ListEntry> names = {
      {"Smith", "", "1", 0}, {"adams", "", "2", 0}, {"Baker", "", "3", 0}};
  // As texts "12-555" comes before "9-555", because the first characters decide and 1 is less than
  // 9.
  const std::vector<ListEntry> numbers = {{"Nine", "", "9-555", 0}, {"Twelve", "", "12-555", 0}};
  // First and Second share the count 3. They must keep their order in the file both ways, so
  // descending is not simply ascending read backwards.
  const std::vector<ListEntry> counts = {
      {"First", "", "1", 3}, {"None", "", "2", 0}, {"Second", "", "3", 3}};
  // Covers an empty number and the counts -9 and 32767, entries that a sort might stumble over or
  // leave out.
  const std::vector<ListEntry> awkward = {
      {"Most", "", "1", 32767}, {"Blank", "", "", -9}, {"Few", "", "2", 1}};
  struct Case {
    int item;  // 1..6 in the sort menu
    std::vector<ListEntry> entries;
    std::vector<std::string> sorted;
  };
  // The last two cases hold names that differ only in case. They count as equal, so "Same" stays
  // ahead of "same" in both directions, as it is in the file.
  const Case cases[] = {
      {1, names, {"adams", "Baker", "Smith"}},
      {2, names, {"Smith", "Baker", "adams"}},
      {3, numbers, {"Twelve", "Nine"}},  // numbers compare as texts
      {4, numbers, {"Nine", "Twelve"}},
      {5, counts, {"None", "First", "Second"}},
      {6, counts, {"First", "Second", "None"}},  // equal counts keep their order
      {3, awkward, {"Blank", "Most", "Few"}},    // an empty number sorts first
      {4, awkward, {"Few", "Most", "Blank"}},    // and last descending
      {5, awkward, {"Blank", "Few", "Most"}},    // 32767 and -9 are sorted too
      {6, awkward, {"Most", "Few", "Blank"}},
      {1,
       {{"Same", "", "1", 1}, {"Other", "", "2", 0}, {"same", "", "3", 2}},
       {"Other", "Same", "same"}},
      {2,
       {{"Same", "", "1", 1}, {"Other", "", "2", 0}, {"same", "", "3", 2}},
       {"Same", "same", "Other"}},
  };
  for (const Case& c : cases) {
    Shell shell;
    shell.StartWithList(c.entries);
    const std::string before = shell.dir.Read("vxtr.lst");
    shell.Press(key::kDown);  // the bar goes back to the first entry after a sort
    Open(shell, 'S');
    // The menu opens on its first order, so order n takes n - 1 presses of Down: none for 1 and
    // five for 6.
    for (int i = 1; i < c.item; ++i) shell.Press(key::kDown);
    shell.Press(key::kEnter);
    shell.Run(Route::MainScreenReentry);
    EXPECT_EQ(NamesIn(shell.program.list), c.sorted) << "order " << c.item;
    EXPECT_EQ(shell.dir.Read("vxtr.old"), before) << "order " << c.item;
    EXPECT_EQ(shell.dir.Names(), (std::vector<std::string>{"vxtr.cnf", "vxtr.lst", "vxtr.old"}));
    // The highlighted place counts from 1, so this is the first entry, although the bar was moved
    // down before the sort.
    EXPECT_EQ(shell.program.main.highlighted, 1);
    EXPECT_NE(shell.Row(10).find("ENTER=dial"), std::string::npos);
  }
}

// The six orders fill rows 16 to 21, so checking the first and the last row fixes the whole block.
TEST(SortList, TheSortMenuAndItsEsc) {
  Shell shell;
  shell.StartWithList(3);
  Open(shell, 'S');
  shell.Run(Route::MainScreenReentry);
  EXPECT_NE(shell.Row(15).find(" Sort telephone list "), std::string::npos);
  EXPECT_EQ(shell.At(16, 51, 22), "Name - Ascending Order");
  EXPECT_EQ(shell.At(21, 51, 24), "Calls - Descending Order");
  Open(shell, 'S');
  shell.Press(key::kEsc);
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.At(18, 57, 12), "Version 3.00");  // the quick return
  // Leaving the menu must not have touched the disk: there is neither a scratch file nor a backup.
  EXPECT_EQ(shell.dir.Names(), (std::vector<std::string>{"vxtr.cnf", "vxtr.lst"}));
}

// The sort menu, its last order, and Esc with the Enter that starts the
// sort, so that the passes read it.
void SortInLastOrderThenEsc(Shell& shell) {
  // The menu takes the Enter and leaves the Esc unread. As both keys carry the same time, the Esc
  // is already waiting when the sort first looks for a key.
  Open(shell, 'S');
  // End goes straight to the sixth order.
  shell.Press(key::kEnd);
  const int64_t enter = shell.machine.clock.NowMs() + 1000;  // after every key before
  shell.machine.keys.Press(key::kEnter, enter);
  shell.machine.keys.Press(key::kEsc, enter);
  shell.Run(Route::MainScreenReentry);
}

// Giving up must happen before the list is replaced, so the old file is whole and there is no
// backup.
TEST(SortList, EscDuringTheSortLeavesTheFileAlone) {
  Shell shell;
  shell.StartWithList(20);
  const std::string before = shell.dir.Read("vxtr.lst");
  SortInLastOrderThenEsc(shell);
  EXPECT_EQ(shell.dir.Read("vxtr.lst"), before);
  EXPECT_EQ(shell.dir.Names(), (std::vector<std::string>{"tarvex.tmp", "vxtr.cnf", "vxtr.lst"}))
      << "the scratch file stays behind";
  EXPECT_NE(shell.Row(10).find("ENTER=dial"), std::string::npos);  // restarted
  EXPECT_EQ(shell.program.list.entries[0].name, "Adams");
}

// A sort that cannot write its copy ends on a different screen from a failed add, edit or delete,
// which is why another first line is expected here.
TEST(SortList, AFullDiskShowsTheDiskFullScreenAndKeepsTheList) {
  Shell shell;
  shell.StartWithList(30);
  const std::string before = shell.dir.Read("vxtr.lst");
  Open(shell, 'S');
  shell.Press(key::kEnter);
  shell.Press(key::kSpace);  // the disk-full screen waits for a key
  EXPECT_EQ(RunOnFullDisk(shell, kDiskFull), ChildResult::Threw);
  EXPECT_EQ(shell.dir.Read("vxtr.lst"), before);
  // The backup must hold nothing either: the failure comes before the old list is put aside.
  EXPECT_EQ(shell.dir.Read("vxtr.old"), "");
}

// Something under the scratch file's name that is no file of the
// program's own (a directory, in a folder others write to) is left alone,
// and the sort goes on under the next name.
TEST(SortList, AScratchNameTakenByADirectoryIsPassedBy) {
  Shell shell;
  shell.StartWithList(3);
  const std::string before = shell.dir.Read("vxtr.lst");
  std::filesystem::create_directory(shell.dir / "tarvex.tmp");
  // The file inside keeps the directory from being empty, so a plain remove of the name cannot
  // clear it out of the way.
  shell.dir.Write("tarvex.tmp/in the way", "x");
  Open(shell, 'S');
  shell.Press(key::kEnter);
  shell.Run(Route::MainScreenReentry);
  EXPECT_FALSE(ShowsProblem(shell, kMissingFiles));
  EXPECT_EQ(shell.dir.Read("vxtr.old"), before);
  EXPECT_EQ(shell.dir.Read("tarvex.tmp/in the way"), "x");
  // The second name served for this sort only and is gone once the sorted list is in place.
  EXPECT_FALSE(std::filesystem::exists(shell.dir / "tarvex2.tmp"));
}

// The sorted copy of a private list is private from the start: an abandoned
// sort leaves it behind.
// A link planted under the backup's name (in a folder others write to) is
// never written through: the list is sorted, the link and what it points at
// stay, and row 25 says there is no backup.
TEST(SortList, ALinkUnderTheBackupsNameIsLeftAloneAndSaid) {
  Shell shell;
  shell.StartWithList({{"Smith", "", "1", 0}, {"Adams", "", "2", 0}});
  // Stands for a file outside the list's business. Its text would change if the backup were
  // written through the link.
  shell.dir.Write("elsewhere", "keep me");
  std::filesystem::create_symlink(shell.dir / "elsewhere", shell.dir / "vxtr.old");
  Open(shell, 'S');
  shell.Press(key::kEnter);
  // Run returns false because the notice in row 25 is still waiting for its key. By then the
  // sorted list is already in place, as the next checks show.
  EXPECT_FALSE(shell.Run(Route::MainScreenReentry));
  EXPECT_EQ(shell.Status(), Padded(" Sorted, but no backup: vxtr.old is a link or not a file of "
                                   "yours.  Press a key."))
      << shell.Status();
  EXPECT_EQ(shell.dir.Read("vxtr.lst").substr(0, 5), "Adams");
  EXPECT_EQ(shell.dir.Read("elsewhere"), "keep me");
  EXPECT_TRUE(std::filesystem::is_symlink(shell.dir / "vxtr.old"));
}

// An abandoned sort is the way to look at the scratch file, since a finished one removes it.
TEST(SortList, TheScratchFileHasTheListsPermissionsFromTheStart) {
  namespace fs = std::filesystem;
  constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
  // Without a list file there are no permissions to copy. The sample list is sorted then, and its
  // scratch file must still be for the owner only.
  for (bool listThere : {true, false}) {
    Shell shell;
    shell.WriteSettings();
    if (listThere) {
      shell.WriteList(SampleEntries(20));
      fs::permissions(shell.dir / "vxtr.lst", kOwnerOnly);
    }
    shell.Run();
    SortInLastOrderThenEsc(shell);
    // Stops here if the file is missing, as its permissions would then mean nothing.
    ASSERT_TRUE(fs::exists(shell.dir / "tarvex.tmp")) << listThere;
    EXPECT_EQ(fs::status(shell.dir / "tarvex.tmp").permissions() & fs::perms::mask, kOwnerOnly)
        << listThere;
  }
}

// A list kept on another file system through a link: no rename reaches it,
// yet the sorted list lands where the link points and the link stays.
TEST(SortList, AListLinkedFromAnotherFileSystemIsSortedWhereItLives) {
  namespace fs = std::filesystem;
  struct stat here {
  }, shm{};
  // The test needs a second file system and uses /dev/shm for it. Where that does not exist, the
  // test is skipped.
  if (::stat("/dev/shm", &shm) != 0 || !fs::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
  Shell shell;
  ASSERT_EQ(::stat(shell.dir.path().c_str(), &here), 0);
  // On one file system a rename would work, and the case meant here would not arise.
  if (here.st_dev == shm.st_dev) GTEST_SKIP() << "/dev/shm is on the same file system";
  // Borrows the name of the test's own folder, so that the two belong together and the directory
  // is easy to tell apart.
  const fs::path away = fs::path("/dev/shm") / shell.dir.path().filename();
  fs::create_directory(away);
  // Its destructor removes the directory on every way out of the test, including an ASSERT that
  // returns early.
  struct RemoveAway {
    fs::path path;
    ~RemoveAway() { fs::remove_all(path); }
  } removeAway{away};
  const std::vector<ListEntry> entries = {{"Smith", "", "1", 0}, {"adams", "", "2", 0}};
  { std::ofstream(away / "vxtr.lst", std::ios::binary) << ListFileBytes(entries); }
  fs::create_symlink(away / "vxtr.lst", shell.dir / "vxtr.lst");
  shell.WriteSettings();
  shell.Run();
  Open(shell, 'S');
  shell.Press(key::kEnter);
  shell.Run(Route::MainScreenReentry);
  EXPECT_TRUE(shell.program.problemLines.empty());
  EXPECT_EQ(NamesIn(shell.program.list), (std::vector<std::string>{"adams", "Smith"}));
  EXPECT_TRUE(fs::is_symlink(shell.dir / "vxtr.lst"));
  // Read by its real path and not through the link, to prove that the sorted bytes reached the
  // other file system.
  std::ifstream in(away / "vxtr.lst", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            ListFileBytes({entries[1], entries[0]}));
  // The backup is made beside the link, in the program's folder, and not beside the file the link
  // points to.
  EXPECT_EQ(shell.dir.Read("vxtr.old"), ListFileBytes(entries));
  EXPECT_EQ(shell.dir.Names(), (std::vector<std::string>{"vxtr.cnf", "vxtr.lst", "vxtr.old"}));
  std::vector<std::string> awayNames;
  for (const auto& entry : fs::directory_iterator(away))
    awayNames.push_back(entry.path().filename().string());
  // Nothing but the list may remain there, so a scratch file used on that side must have been
  // removed.
  EXPECT_EQ(awayNames, std::vector<std::string>{"vxtr.lst"});
}

// --- loading ---------------------------------------------------------------

// Settings, no list of the current name, and a list file for each name.
void StartWithListFiles(Shell& shell, const std::vector<std::string>& files) {
  shell.WriteSettings();
  // The entry is named after its file, so the first row of the main screen tells which file was
  // loaded.
  for (const std::string& file : files) shell.WriteList({{"In " + file, "", "1", 0}}, file);
  shell.Run();
}

// The window grows upwards from a fixed bottom border in row 22. Three files take rows 19 to 21,
// which puts the top border in row 18, five rows in all.
TEST(LoadList, ThreeFilesGiveAWindowOfFiveRowsUpFromRow22) {
  Shell shell;
  shell.dir.Write("notes.txt", "x");
  // This and the next two files end in .lst, but their names could not be used as the list's name,
  // so the window must leave them out.
  shell.dir.Write("TOOLONGNAME.lst", "");  // would load TOOLONGN.lst
  shell.dir.Write("a b.lst", "");          // a blank is refused in a name
  shell.dir.Write("my.list.lst", "");      // would load MY.lst
  // Written out of order and with mixed capitals: the window must find the ending in any case and
  // sort the names without regard to it.
  StartWithListFiles(shell, {"c.lst", "B.LST", "a.Lst"});
  Open(shell, 'L');
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.At(18, 49, 1), "\u2554");  // the top border
  EXPECT_NE(shell.Row(18).find("\u2550\u2561 ENTER=pick   ESC=back \u255E\u2550"),
            std::string::npos);
  EXPECT_EQ(shell.At(22, 49, 1), "\u255A");
  EXPECT_EQ(shell.At(19, 51, 5), "a.Lst");
  EXPECT_EQ(shell.At(20, 51, 5), "B.LST");
  EXPECT_EQ(shell.At(21, 51, 5), "c.lst");
  // Row 17 still shows the background, so the window is no taller than its files need.
  EXPECT_EQ(shell.At(17, 49, 1), "\u2591");
  Open(shell, 'L');
  shell.Press({key::kDown, key::kEnter});
  shell.Run(Route::MainScreenReentry);
  // Only the base name is kept, without the ending.
  EXPECT_EQ(shell.program.state.listBaseName, "B");
  EXPECT_EQ(shell.At(12, 4, 8), "In B.LST");
}

// Twelve names fit in rows 10 to 21. The thirteenth, m.lst, makes the window scroll by one, so
// that b.lst moves to the top.
TEST(LoadList, ThirteenFilesShowTwelveAndScroll) {
  std::vector<std::string> files;
  for (char c = 'a'; c < 'a' + 13; ++c) files.push_back(std::string(1, c) + ".lst");
  Shell shell;
  StartWithListFiles(shell, files);
  Open(shell, 'L');
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.At(9, 49, 1), "\u2554");
  EXPECT_EQ(shell.At(10, 51, 5), "a.lst");
  EXPECT_EQ(shell.At(21, 51, 5), "l.lst");
  EXPECT_EQ(shell.At(22, 49, 1), "\u255A");
  Open(shell, 'L');
  shell.Press(key::kEnd);
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.At(21, 51, 5), "m.lst");
  EXPECT_EQ(shell.At(10, 51, 5), "b.lst");
  Open(shell, 'L');
  shell.Press({key::kEnd, key::kEnter});
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.program.state.listBaseName, "m");
}

TEST(LoadList, PickingShopMakesShopTheListAndItsLog) {
  Shell shell;
  StartWithListFiles(shell, {"SHOP.LST", "vxtr.lst"});
  shell.Press(key::kDown);
  Open(shell, 'L');
  // SHOP.LST sorts before vxtr.lst, so it is under the bar when the window opens and Enter alone
  // picks it.
  shell.Press(key::kEnter);
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.program.state.listBaseName, "SHOP");
  EXPECT_EQ(shell.program.list.baseName, "SHOP");  // the log is the base name + ".log"
  EXPECT_EQ(shell.At(12, 4, 11), "In SHOP.LST");
  EXPECT_EQ(shell.program.main.highlighted, 1);
}

// Two ways to end without a new list: with no list file there is a beep and no window, and with
// one the window is left by Esc.
TEST(LoadList, EscOrNoListFileKeepsTheList) {
  Shell none;
  none.WriteSettings();
  none.Run();
  const int beeps = none.machine.speaker.beeps;
  Open(none, 'L');
  none.Run(Route::MainScreenReentry);
  EXPECT_EQ(none.machine.speaker.beeps, beeps + 1);
  EXPECT_EQ(none.program.state.listBaseName, "vxtr");
  EXPECT_EQ(none.At(12, 4, 12), "Sample Entry");

  Shell esc;
  StartWithListFiles(esc, {"SHOP.LST"});
  Open(esc, 'L');
  esc.Press(key::kEsc);
  esc.Run(Route::MainScreenReentry);
  EXPECT_EQ(esc.program.state.listBaseName, "vxtr");
  EXPECT_NE(esc.Row(10).find("ENTER=dial"), std::string::npos);
}

// --- making a list -----------------------------------------------------------

TEST(CreateList, TheNameTypedBecomesTheListOrIsRefused) {
  // The beeps expected are those of the whole command, from typing the name to accepting or
  // refusing it.
  struct Case {
    const char* typed;
    std::string baseName;
    int beeps;
  };
  // The field holds eight characters. Of "phone.txt" the last t is refused with a beep, and what
  // follows the dot is then cut off, which leaves PHONE. ".abc" has nothing before its dot, so no
  // name remains.
  const Case cases[] = {
      {"phone.txt", "PHONE", 1},  // the extension goes without a word (the
                                  // beep is for the ninth character)
      {".abc", "vxtr", 1},        // refused, and the command ends
      {"friends", "FRIENDS", 0},
      {"at&t", "AT&T", 0},
      {"mom's", "MOM'S", 0},
  };
  for (const Case& c : cases) {
    Shell shell;
    shell.StartWithList(2);
    Open(shell, 'M');
    shell.Type(c.typed);
    shell.Press(key::kEnter);
    const int beeps = shell.machine.speaker.beeps;
    shell.Run(Route::MainScreenReentry);
    EXPECT_EQ(shell.program.state.listBaseName, c.baseName) << c.typed;
    EXPECT_EQ(shell.machine.speaker.beeps, beeps + c.beeps) << c.typed;
    EXPECT_NE(shell.Row(10).find("ENTER=dial"), std::string::npos) << c.typed;
    // A new list has no file yet: choosing the name changes the program's state and leaves the
    // folder as it was.
    EXPECT_EQ(shell.dir.Names(), (std::vector<std::string>{"vxtr.cnf", "vxtr.lst"})) << c.typed;
  }
}

// Unlike a name with nothing before its dot, a bad character does not end the command. The prompt
// comes back with the text in its field, ready to be corrected.
TEST(CreateList, ARefusedCharacterIsAskedAgainShowingTheName) {
  Shell shell;
  shell.StartWithList(2);
  Open(shell, 'M');
  shell.Run(Route::MainScreenReentry);
  EXPECT_NE(shell.Row(9).find(" Create a list "), std::string::npos);
  EXPECT_EQ(shell.At(10, 51, 24), "Type the name of the NEW");
  EXPECT_EQ(shell.At(13, 51, 26), "(.LST).  Then press ENTER.");
  const int beeps = shell.machine.speaker.beeps;
  Open(shell, 'M');
  shell.Type("a*b");
  shell.Press(key::kEnter);
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.machine.speaker.beeps, beeps + 1);
  EXPECT_EQ(shell.At(14, 59, 8), "A*B     ");
  EXPECT_EQ(shell.Attr(14, 59), attr::kWhiteOnBlue);
  Open(shell, 'M');
  shell.Type("a*b");
  // Enter gets the name refused, and Esc then leaves the prompt that was shown again, with the old
  // list still current.
  shell.Press({key::kEnter, key::kEsc});
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.program.state.listBaseName, "vxtr");
}

// The question is whether to use a different name, so Y is the careful answer. It is already
// filled in, and a bare Enter never deletes the file.
TEST(CreateList, AnExistingNameAsksFirstAndYThenEscKeepsTheList) {
  Shell shell;
  shell.StartWithList(2);
  shell.WriteList(SampleEntries(1), "old.lst");
  Open(shell, 'M');
  shell.Type("old");
  shell.Press(key::kEnter);
  const int beeps = shell.machine.speaker.beeps;
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.machine.speaker.beeps, beeps + 2);
  EXPECT_NE(shell.Row(10).find("CAUTION!"), std::string::npos);
  EXPECT_EQ(shell.Attr(10, shell.ColumnOf(10, "CAUTION!")), attr::kBlackOnGrey | attr::kBlink);
  EXPECT_NE(shell.Row(11).find("\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"),
            std::string::npos);
  // The warning shows the file's name as it is on the disk, in small letters.
  EXPECT_NE(shell.Row(12).find("old.lst already"), std::string::npos);
  EXPECT_EQ(shell.At(13, 51, 23), "exists.  Do you want to");
  EXPECT_EQ(shell.At(14, 51, 21), "use a different name?");
  EXPECT_EQ(shell.At(14, 73, 1), "Y");
  Open(shell, 'M');
  shell.Type("old");
  shell.Press({key::kEnter, key::kEnter});  // Y: another name
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.At(10, 51, 24), "Type the name of the NEW");
  EXPECT_EQ(shell.At(14, 59, 8), "        ");  // the name starts empty again
  Open(shell, 'M');
  shell.Type("old");
  // The first Enter gives the name, the second accepts the Y, and Esc leaves the empty prompt.
  shell.Press({key::kEnter, key::kEnter, key::kEsc});
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.program.state.listBaseName, "vxtr");
  EXPECT_EQ(shell.dir.Read("old.lst"), ListFileBytes(SampleEntries(1)));
}

// "old" and Enter at the name prompt, then each answer at the warning.
void CreateAnswering(Shell& shell, const std::vector<std::string>& answers) {
  Open(shell, 'M');
  shell.Type("old");
  shell.Press(key::kEnter);
  // With no answers the run stops at the first warning. Each answer is for one warning, so a
  // second warning stays on the screen when only one was given.
  for (const std::string& answer : answers) {
    shell.Type(answer);
    shell.Press(key::kEnter);
  }
  shell.Run(Route::MainScreenReentry);
}

TEST(CreateList, AnExistingNameThenNDeletesThatFileOnly) {
  Shell shell;
  shell.StartWithList(2);
  // The file's name differs in case from both the typed "old" and the resulting OLD, and must be
  // found all the same.
  shell.WriteList(SampleEntries(1), "Old.lst");
  shell.dir.Write("OLD.log", "the log");
  CreateAnswering(shell, {"n"});
  EXPECT_EQ(shell.program.state.listBaseName, "OLD");
  // The list file is gone, while the log of the same name stays and would go on serving the new
  // list.
  EXPECT_EQ(shell.dir.Names(), (std::vector<std::string>{"OLD.log", "vxtr.cnf", "vxtr.lst"}));
  EXPECT_EQ(shell.At(12, 4, 12), "Sample Entry");  // the new list starts empty
}

// With OLD.lst and OLD.LST both there, the list OLD is read from OLD.lst:
// that file is the one warned about and deleted first, then OLD.LST, which
// the list would be read from next, in turn.
TEST(CreateList, EachFileTheListWouldBeReadFromIsWarnedAboutAndDeleted) {
  // Needs a file system that tells capitals from small letters, or the two names would be one
  // file.
  Shell shell;
  shell.StartWithList(2);
  shell.WriteList(SampleEntries(1), "OLD.lst");
  shell.WriteList(SampleEntries(2), "OLD.LST");
  CreateAnswering(shell, {});
  EXPECT_NE(shell.Row(12).find("OLD.lst already"), std::string::npos);
  // The n deletes OLD.lst only. The check is then made again, finds OLD.LST and stops at a new
  // warning.
  CreateAnswering(shell, {"n"});
  EXPECT_EQ(shell.dir.Names(), (std::vector<std::string>{"OLD.LST", "vxtr.cnf", "vxtr.lst"}));
  EXPECT_NE(shell.Row(12).find("OLD.LST already"), std::string::npos);
  EXPECT_EQ(shell.program.state.listBaseName, "vxtr") << "not settled yet";
  // The command starts from the beginning, but OLD.lst is already gone, so this n is for OLD.LST
  // and settles the name.
  CreateAnswering(shell, {"n"});
  EXPECT_EQ(shell.program.state.listBaseName, "OLD");
  EXPECT_EQ(shell.dir.Names(), (std::vector<std::string>{"vxtr.cnf", "vxtr.lst"}));
  EXPECT_EQ(shell.At(12, 4, 12), "Sample Entry");
}

// A list that is there but cannot be read is never put aside for the sample
// list, which the next save would write over it.
TEST(UnreadableList, ShowsTheMissingFilesScreenAndIsKept) {
  Shell shell;
  shell.WriteSettings();
  shell.WriteList(SampleEntries(2));
  ::chmod((shell.dir / "vxtr.lst").c_str(), 0200);
  // Run without the superuser's rights, since root reads a file whatever its mode. The mode 0200
  // set above forbids reading but still allows writing, so a save could really overwrite the list.
  EXPECT_TRUE(HoldsUnprivileged(shell.dir.path(),
                                [&] { return shell.Run() && ShowsProblem(shell, kMissingFiles); }));
  ::chmod((shell.dir / "vxtr.lst").c_str(), 0600);
  // Can be read again because the mode was put back just before.
  EXPECT_EQ(shell.dir.Read("vxtr.lst"), ListFileBytes(SampleEntries(2)));
}

// The same for the settings file: not the configure dialog, whose save
// would put the defaults in its place.
TEST(UnreadableSettings, ShowTheMissingFilesScreenAndAreKept) {
  Shell shell;
  shell.WriteSettings();
  // Read before the mode is changed, while the file can still be opened.
  const std::string settings = shell.dir.Read("vxtr.cnf");
  ::chmod((shell.dir / "vxtr.cnf").c_str(), 0200);
  // Both parts count: the run has to come to its end, and it has to end on this screen rather than
  // wait in a dialog.
  EXPECT_TRUE(HoldsUnprivileged(shell.dir.path(),
                                [&] { return shell.Run() && ShowsProblem(shell, kMissingFiles); }));
  ::chmod((shell.dir / "vxtr.cnf").c_str(), 0600);
  EXPECT_EQ(shell.dir.Read("vxtr.cnf"), settings);
}

}  // namespace
}  // namespace vox::test
