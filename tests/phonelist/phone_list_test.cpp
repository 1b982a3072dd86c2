#include "phonelist/phone_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/failure.h"
#include "core/number_text.h"
#include "support/allocation_limit.h"
#include "support/file_size_limit.h"
#include "support/padded.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace vox {
namespace {

using test::Padded;

// One record as the file holds it.
std::string Record(const std::string& name, const std::string& count, const std::string& note,
                   const std::string& number) {
  return Padded(name, 36) + count + "\r\n" + Padded(note, 60) + "\r\n" + Padded(number, 60) +
         "\r\n";
}

std::string Records(int n) {
  std::string bytes;
  for (int i = 1; i <= n; ++i) {
    bytes +=
        Record("Name " + std::to_string(i), " " + std::to_string(i), "note", std::to_string(i));
  }
  return bytes;
}

class PhoneListFile : public ::testing::Test {
 protected:
  PhoneList Read(const std::string& bytes, const std::string& fileName = "vxtr.lst") {
    dir.Write(fileName, bytes);
    PhoneList list;
    outcome = ReadPhoneList(list, dir.path());
    return list;
  }
  // Reads bytes as the list while no single allocation may pass limitBytes.
  void ReadUnderLimit(PhoneList& list, const std::string& bytes, size_t limitBytes) {
    dir.Write("vxtr.lst", bytes);
    test::AllocationLimit limit(limitBytes);
    outcome = ReadPhoneList(list, dir.path());
  }
  test::TempDir dir;
  ListRead outcome = ListRead::NotOpened;
};

TEST_F(PhoneListFile, ReadsRecordsFieldByField) {
  PhoneList list = Read(Record("Ann Example", " 12", "Office, 2nd floor", "9W555~1234") +
                        "Bob\r\nshort note\r\n555-0199   \r\n");
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.entries[0].name, "Ann Example");
  EXPECT_EQ(list.entries[0].calls, 12);
  EXPECT_EQ(list.entries[0].note, Padded("Office, 2nd floor", 60));
  EXPECT_EQ(list.entries[0].number, "9W555~1234");
  EXPECT_EQ(list.entries[1].name, "Bob");
  EXPECT_EQ(list.entries[1].calls, 0) << "a name line shorter than 37 columns has no count";
  EXPECT_EQ(list.entries[1].note, Padded("short note", 60));
  EXPECT_EQ(list.entries[1].number, "555-0199");
  EXPECT_EQ(outcome, ListRead::Read);
}

TEST_F(PhoneListFile, CountColumn) {
  struct Case {
    std::string count;  // from column 37 on
    int16_t calls;
  };
  const Case cases[] = {
      {"", 0},           {" 7", 7},          {"-3", -3},
      {" 32767", 32767}, {" 32768", 32767},  {" 999999999999", 32767},
      {" 2.6", 3},       {" 2.4", 2},        {"   5 calls", 5},
      {" x", 0},         {"-40000", -32768}, {"9", 9},
  };
  for (const auto& c : cases) {
    PhoneList list = Read(Record("Name", c.count, "", "1"));
    ASSERT_EQ(list.count(), 1) << c.count;
    EXPECT_EQ(list.entries[0].calls, c.calls) << c.count;
  }
}

TEST_F(PhoneListFile, LongFieldsAreCutAsRead) {
  const std::string longName(40, 'N');
  const std::string longNote(70, 'o');
  const std::string longNumber(65, '5');
  PhoneList list = Read(longName + "\r\n" + longNote + "\r\n" + longNumber + "\r\n");
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.entries[0].name, std::string(36, 'N'));
  EXPECT_EQ(list.entries[0].calls, 0) << "the name's own letters past column 37 are no number";
  EXPECT_EQ(list.entries[0].note, std::string(60, 'o'));
  EXPECT_EQ(list.entries[0].number, longNumber) << "kept whole in memory";
  WritePhoneList(list, dir.path());
  EXPECT_EQ(dir.Read("vxtr.lst"),
            Record(std::string(36, 'N'), " 0", longNote.substr(0, 60), longNumber.substr(0, 60)));
}

// The records past the 300th are not shown, but every save writes them back
// as they were read, after the shown entries. Lines left over at the end (a
// blank line, a record cut short) are no record and are dropped, so a save
// never moves them up among the records that are read.
TEST_F(PhoneListFile, ShowsThe300FirstRecordsAndKeepsTheWholeOnesBeyond) {
  const std::string record301 = Record("Name 301", " 1", "note", "301");
  struct Case {
    const char* what;
    std::string beyond;  // after the 300th record
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {"nothing", "", {}},
      {"a blank line", "\r\n", {}},
      {"an end-of-file mark", "\x1A", {}},
      {"a cut record", "Name 301\r\nnote\r\n", {}},
      {"one record", record301, {record301}},
      {"a record, then a cut one", record301 + "Name 302\r\nnote", {record301}},
      {"a record, then a blank line", record301 + "\r\n", {record301}},
      {"two records", record301 + record301, {record301, record301}},
      {"a record, then an end-of-file mark", record301 + "\x1A", {record301}},
  };
  for (const Case& c : cases) {
    PhoneList list = Read(Records(300) + c.beyond);
    EXPECT_EQ(outcome, ListRead::Read) << c.what;
    ASSERT_EQ(list.count(), 300) << c.what;
    EXPECT_EQ(list.entries[299].name, "Name 300") << c.what;
    std::string kept;
    for (const std::string& record : c.kept) kept += record;
    EXPECT_EQ(list.recordsPastLimitAt.has_value(), !kept.empty()) << c.what;
    // Copied from the file at every save, also from the one the last save
    // wrote.
    for (int16_t calls : {int16_t{9}, int16_t{10}}) {
      list.entries[0].calls = calls;
      WritePhoneList(list, dir.path());
      EXPECT_EQ(dir.Read("vxtr.lst"), Record("Name 1", NumberText(calls), "note", "1") +
                                          Records(300).substr(Records(1).size()) + kept)
          << c.what;
    }
  }
  PhoneList list = Read(Records(300) + record301);
  MakeSampleList(list);
  EXPECT_FALSE(list.recordsPastLimitAt);
}

// Records past the limit with Linux line ends, a last line without one and
// an end-of-file mark come back with CR LF; a long line past the limit is
// passed over whole when it is read and copied whole when it is saved.
TEST_F(PhoneListFile, RecordsPastTheLimitAreCopiedAtEachSaveWithCrLf) {
  const std::string longLine(100000, 'L');
  PhoneList list = Read(Records(300) + longLine + "\nb\nc\nd\ne\nf\x1A");
  ASSERT_EQ(outcome, ListRead::Read);
  EXPECT_TRUE(list.recordsPastLimitAt);
  list.entries.pop_back();  // a removal: the first kept record moves up
  WritePhoneList(list, dir.path());
  EXPECT_EQ(dir.Read("vxtr.lst"), Records(299) + longLine + "\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");
  EXPECT_EQ(Read(dir.Read("vxtr.lst")).entries[299].name, std::string(36, 'L'));
}

// A save copies the records past the limit a piece at a time: however long
// a line of them is, it is never held whole (every allocation here is far
// smaller than it). CR LF stays, a CR inside a line stays.
TEST_F(PhoneListFile, ASaveNeverHoldsALongLinePastTheLimitWhole) {
  const std::string longLine(1 << 20, 'L');
  PhoneList list = Read(Records(300) + longLine + "\r\nb\r\r\nc\nd\r");
  ASSERT_EQ(outcome, ListRead::Read);
  ASSERT_TRUE(list.recordsPastLimitAt);
  {
    test::AllocationLimit limit(size_t{256} * 1024);
    WritePhoneList(list, dir.path());
  }
  EXPECT_EQ(dir.Read("vxtr.lst"), Records(300) + longLine + "\r\nb\r\r\nc\r\n");
}

// Another program changed the file since it was read: the records past the
// limit are not copied from it, and the save refuses, keeping both its file
// and the entries of this one beside it.
TEST_F(PhoneListFile, ASaveOfAListChangedUnderneathRefusesRatherThanCopyStaleRecords) {
  const std::string beyond = Record("Name 301", " 1", "note", "301");
  PhoneList list = Read(Records(300) + beyond);
  const std::string theirs = Records(300) + Record("Other", " 2", "note", "302") + beyond;
  dir.Write("vxtr.lst", theirs);
  EXPECT_THROW(WritePhoneList(list, dir.path()), FileChangedElsewhere);
  EXPECT_EQ(dir.Read("vxtr.lst"), theirs);
  EXPECT_EQ(dir.Read("vxtr.lst.unsaved"), Records(300));
}

TEST_F(PhoneListFile, EmptyFileGivesNoEntries) {
  PhoneList list = Read("");
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(outcome, ListRead::Read);
}

TEST_F(PhoneListFile, MissingFileGivesTheSampleAndWritesNothing) {
  PhoneList list;
  list.baseName = "friends";
  EXPECT_EQ(ReadPhoneList(list, dir.path()), ListRead::NotOpened);
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.entries[0].calls, 0);
  EXPECT_TRUE(dir.Names().empty());
}

// A FIFO is not waited on for a writer: it reads as a missing file, and a
// save fails rather than putting a plain file in its place.
TEST_F(PhoneListFile, AFifoNamedAsTheListReadsAsMissingAndIsNotReplaced) {
  ASSERT_EQ(::mkfifo((dir / "PIPE.lst").c_str(), 0600), 0);
  PhoneList list;
  list.baseName = "PIPE";
  EXPECT_EQ(ReadPhoneList(list, dir.path()), ListRead::NotOpened);
  ASSERT_EQ(list.count(), 1) << "the sample list";
  EXPECT_THROW(WritePhoneList(list, dir.path()), RuntimeFailure);
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "PIPE.lst"));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"PIPE.lst"});
}

// Only a missing name gives the sample list: a list that is there but
// cannot be read is not put aside for a sample that the next save would
// write over it.
TEST_F(PhoneListFile, AListThatCannotBeOpenedIsUnreadableNotMissing) {
  const std::string old = Records(2);
  dir.Write("vxtr.lst", old);
  ::chmod((dir / "vxtr.lst").c_str(), 0200);
  EXPECT_TRUE(test::HoldsUnprivileged(dir.path(), [this] {
    PhoneList list;
    return ReadPhoneList(list, dir.path()) == ListRead::Unreadable && list.count() == 0;
  }));
  ::chmod((dir / "vxtr.lst").c_str(), 0600);
  EXPECT_EQ(dir.Read("vxtr.lst"), old);
}

TEST_F(PhoneListFile, AReadOnlyListIsReadButNotReplaced) {
  const std::string old = Records(3);
  PhoneList list = Read(old);
  std::filesystem::permissions(dir / "vxtr.lst", std::filesystem::perms::owner_read);
  ASSERT_EQ(list.count(), 3);
  EXPECT_THROW(WritePhoneList(list, dir.path()), RuntimeFailure);
  EXPECT_EQ(dir.Read("vxtr.lst"), old);
  EXPECT_EQ(std::filesystem::status(dir / "vxtr.lst").permissions(),
            std::filesystem::perms::owner_read);
}

TEST_F(PhoneListFile, RecordCutShortSaysWhetherItWasTheFirst) {
  struct Case {
    std::string bytes;
    ListRead outcome;
  };
  const std::string one = Records(1);
  const Case cases[] = {
      {"Name\r\n", ListRead::FailedInFirstRecord},
      {"Name\r\nnote\r\n", ListRead::FailedInFirstRecord},
      {"\r\n", ListRead::FailedInFirstRecord},
      {one + "Next\r\n", ListRead::FailedLater},
      {one + "Next\r\nnote", ListRead::FailedLater},
      {Records(5) + "\r\n", ListRead::FailedLater},  // a line left over
  };
  for (const auto& c : cases) {
    Read(c.bytes);
    EXPECT_EQ(outcome, c.outcome) << c.bytes;
  }
}

TEST_F(PhoneListFile, LinuxLineEndsAndAMissingLastEndRead) {
  PhoneList list = Read("Ann\n\nnumber\nBob                                  4\nnote\r\n1");
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.entries[0].number, "number");
  EXPECT_EQ(list.entries[1].calls, 4);
  EXPECT_EQ(list.entries[1].number, "1");
}

TEST_F(PhoneListFile, DosFileWritesBackByteForByte) {
  const std::string dosFile = Record("M\x81ller, J\x81rgen", " 3",
                                     "Caf\x82 \xB3 Stra\xE1"
                                     "e 5",
                                     "0-555 1234") +
                              Record("Zed", " 32767", "", "~~5");
  dir.Write("FRIENDS.LST", dosFile);
  PhoneList list;
  list.baseName = "friends";
  ReadPhoneList(list, dir.path());
  ASSERT_EQ(list.count(), 2);
  WritePhoneList(list, dir.path());
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"FRIENDS.LST"}) << "the existing file is reused";
  EXPECT_EQ(dir.Read("FRIENDS.LST"), dosFile);
}

TEST_F(PhoneListFile, WriteThenReadGivesTheSameList) {
  PhoneList list;
  list.baseName = "FRIENDS";
  list.entries = {
      {"Trailing   ", Padded("a note", 60), "555 1234   ", 0},
      {"", std::string(60, ' '), "", 32767},
      {"Neg", Padded("x", 60), "1", -5},
  };
  WritePhoneList(list, dir.path());
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"FRIENDS.lst"}) << "a new file as named";
  EXPECT_EQ(dir.Read("FRIENDS.lst").substr(0, 40), Padded("Trailing", 36) + " 0\r\n");
  PhoneList back;
  back.baseName = "friends";
  ReadPhoneList(back, dir.path());
  ASSERT_EQ(back.count(), 3);
  const char* names[] = {"Trailing", "", "Neg"};
  const char* numbers[] = {"555 1234", "", "1"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back.entries[i].name, names[i]);
    EXPECT_EQ(back.entries[i].note, list.entries[i].note);
    EXPECT_EQ(back.entries[i].number, numbers[i]);
    EXPECT_EQ(back.entries[i].calls, list.entries[i].calls);
  }
}

// An address book card's UID stands after the note's 60 columns, where a
// reader of the format stops: the note reads the same, and a save keeps it.
TEST_F(PhoneListFile, ASourceIdAfterTheNoteComesBackAndLeavesTheNoteAlone) {
  struct Case {
    const char* what;
    std::string sourceId;
    std::string tail;  // after the note's 60 columns in the file
  };
  const Case cases[] = {
      {"none", "", ""},
      {"a plain UID", "urn:uuid:4fbe8971-0bc3-424c-9c26", " UID:urn:uuid:4fbe8971-0bc3-424c-9c26"},
      {"blanks, percent and bytes beyond ASCII escaped", "a b%\xC3\xA9\x01",
       " UID:a%20b%25%C3%A9%01"},
      {"too long to keep", std::string(kMostSourceIdLength + 1, 'u'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhoneList list;
    list.baseName = "FRIENDS";
    list.entries = {{"Ann", Padded("a note", 60), "555 1234", 3, c.sourceId}};
    WritePhoneList(list, dir.path());
    EXPECT_EQ(dir.Read("FRIENDS.lst"), Padded("Ann", 36) + " 3\r\n" + Padded("a note", 60) +
                                           c.tail + "\r\n" + Padded("555 1234", 60) + "\r\n");
    PhoneList back = Read(dir.Read("FRIENDS.lst"));
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(back.entries[0].note, Padded("a note", 60));
    EXPECT_EQ(back.entries[0].sourceId, c.tail.empty() ? "" : c.sourceId);
    std::filesystem::remove(dir.path() / "FRIENDS.lst");
  }
}

TEST_F(PhoneListFile, OtherTextAfterTheNoteIsNoSourceId) {
  for (const char* tail :
       {"more of a note", " UID:bad%4", " UID:bad%zz", " UID:", " UID:a b", " UID:caf\xE9"}) {
    PhoneList list = Read(Record("Ann", " 1", Padded("note", 60) + tail, "1"));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.entries[0].sourceId, "") << tail;
    EXPECT_EQ(list.entries[0].note, Padded("note", 60));
  }
}

TEST_F(PhoneListFile, FailedWriteKeepsTheOldFile) {
  const std::string old = Records(3);
  PhoneList list = Read(old);
  list.entries.assign(kEntryLimit, list.entries[0]);
  auto result =
      test::RunWithFileSizeLimit<RuntimeFailure>(1000, [&] { WritePhoneList(list, dir.path()); });
  EXPECT_EQ(result, test::ChildResult::Threw);
  EXPECT_EQ(dir.Read("vxtr.lst"), old);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"vxtr.lst"});
}

// Another program saved the list after it was read here: the save replaces
// nothing, keeps its own text beside the list, and says where.
TEST_F(PhoneListFile, ASaveNeverReplacesAFileAnotherProgramChangedSinceItWasRead) {
  const std::string ours = Records(1);
  const std::string theirs = Records(2);
  struct Case {
    const char* what;
    const char* before;  // nullptr: no list file when it was read
    std::function<void(test::TempDir&)> otherProgram;
  };
  const Case cases[] = {
      {"replaced by a rename", "",
       [&](test::TempDir& d) {
         d.Write("other.tmp", theirs);
         std::filesystem::rename(d / "other.tmp", d / "vxtr.lst");
       }},
      {"rewritten in place", "", [&](test::TempDir& d) { d.Write("vxtr.lst", theirs); }},
      {"made where there was none", nullptr,
       [&](test::TempDir& d) { d.Write("vxtr.lst", theirs); }},
  };
  for (const Case& c : cases) {
    test::TempDir fresh;
    if (c.before) fresh.Write("vxtr.lst", c.before);
    PhoneList list;
    ReadPhoneList(list, fresh.path());
    c.otherProgram(fresh);
    list.entries = {PhoneEntry{"Name 1", "note", "1", 1}};
    try {
      WritePhoneList(list, fresh.path());
      ADD_FAILURE() << c.what << ": saved over the other program's list";
    } catch (const FileChangedElsewhere& changed) {
      EXPECT_EQ(changed.keptAs.filename(), "vxtr.lst.unsaved") << c.what;
    }
    EXPECT_EQ(fresh.Read("vxtr.lst"), theirs) << c.what;
    EXPECT_EQ(fresh.Read("vxtr.lst.unsaved"), ours) << c.what;
  }
  // A second refusal never replaces the first one's kept text.
  PhoneList list;
  dir.Write("vxtr.lst", theirs);
  ReadPhoneList(list, dir.path());
  dir.Write("vxtr.lst.unsaved", "kept before");
  dir.Write("vxtr.lst", ours);
  EXPECT_THROW(WritePhoneList(list, dir.path()), FileChangedElsewhere);
  EXPECT_EQ(dir.Read("vxtr.lst.unsaved"), "kept before");
  EXPECT_EQ(dir.Read("vxtr.lst.unsaved.2"), theirs);
  // Its own saves change the file too, and the next save still goes through.
  ReadPhoneList(list, dir.path());
  WritePhoneList(list, dir.path());
  list.entries[0].calls = 7;
  WritePhoneList(list, dir.path());
  EXPECT_EQ(dir.Read("vxtr.lst"), Record("Name 1", " 7", "note", "1"));
}

// A long line costs what is kept of it, once: the name and note lines only
// their first columns, the number line its own size, never a second copy or
// a buffer grown past it.
TEST_F(PhoneListFile, ALongLineCostsWhatIsKeptOfItOnce) {
  const std::string huge(1 << 20, 'x');
  const std::string longNameAndNote =
      Record("Ann", " 3", "note", "1") + "Bob" + huge + "\r\n" + huge + "\r\n1\r\n";
  const std::string longNumber =
      Record("Ann", " 3", "note", "1") + "Bob\r\nnote\r\n" + huge + "   \r\n";
  PhoneList list;
  ReadUnderLimit(list, longNameAndNote, size_t{64} * 1024);
  EXPECT_EQ(outcome, ListRead::Read);
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.entries[1].name, "Bob" + std::string(33, 'x'));
  EXPECT_EQ(list.entries[1].note, std::string(60, 'x'));
  ReadUnderLimit(list, longNumber, huge.size() + size_t{64} * 1024);
  EXPECT_EQ(outcome, ListRead::Read);
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.entries[1].number, huge);
}

// No memory for a record: never the sample list, which the next save
// would put in the place of the file.
TEST_F(PhoneListFile, NoMemoryWhileReadingGivesNoListAndNeverTheSample) {
  const std::string bytes =
      Record("Ann", " 3", "note", "1") + "Bob\r\nnote\r\n" + std::string(1 << 20, '5') + "\r\n";
  PhoneList list;
  ReadUnderLimit(list, bytes, size_t{512} * 1024);
  EXPECT_EQ(outcome, ListRead::OutOfMemory);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(dir.Read("vxtr.lst"), bytes);
}

TEST(PhoneListTexts, NumberTextAndNoteLine) {
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(32767), " 32767");
  EXPECT_EQ(NumberText(-12), "-12");
  PhoneEntry entry{"Ann", "short", "1", 5};
  EXPECT_EQ(NoteLine(entry), Padded("short", 60) + " \xB3 Calls: 5");
  entry.note = std::string(70, 'n');
  entry.calls = 32767;
  EXPECT_EQ(NoteLine(entry), std::string(60, 'n') + " \xB3 Calls: 32767");
}

TEST(PhoneListTexts, SampleList) {
  PhoneList list;
  list.baseName = "FRIENDS";
  list.entries.resize(4);
  MakeSampleList(list);
  ASSERT_EQ(list.count(), 1);
  const PhoneEntry& sample = list.entries[0];
  EXPECT_FALSE(sample.name.empty());
  EXPECT_LE(sample.name.size(), 36u);
  EXPECT_NE(sample.name.back(), ' ');
  EXPECT_EQ(sample.note.size(), 60u);
  EXPECT_FALSE(sample.number.empty());
  EXPECT_EQ(sample.calls, 0);
  EXPECT_EQ(list.baseName, "FRIENDS");
}

}  // namespace
}  // namespace vox
