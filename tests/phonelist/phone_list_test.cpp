#include "phonelist/phone_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/failure.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace vox {
namespace {

std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// One record as the file holds it.
std::string Record(const std::string& name, const std::string& count, const std::string& note,
                   const std::string& number) {
  return Padded(name, 36) + count + "\r\n" + Padded(note, 60) + "\r\n" + Padded(number, 60) +
         "\r\n";
}

std::string Records(int n) {
  std::string bytes;
  for (int i = 1; i <= n; ++i) {
    bytes += Record("Name " + std::to_string(i), " " + std::to_string(i), "note",
                    std::to_string(i));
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
      {"", 0},         {" 7", 7},           {"-3", -3},       {" 32767", 32767},
      {" 32768", 32767}, {" 999999999999", 32767}, {" 2.6", 3}, {" 2.4", 2},
      {"   5 calls", 5}, {" x", 0},          {"-40000", -32768}, {"9", 9},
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
  EXPECT_EQ(dir.Read("vxtr.lst"), Record(std::string(36, 'N'), " 0", longNote.substr(0, 60),
                                         longNumber.substr(0, 60)));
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
      {"a cut record", "Name 301\r\nnote\r\n", {}},
      {"one record", record301, {record301}},
      {"a record, then a cut one", record301 + "Name 302\r\nnote", {record301}},
      {"a record, then a blank line", record301 + "\r\n", {record301}},
      {"two records", record301 + record301, {record301, record301}},
  };
  for (const Case& c : cases) {
    PhoneList list = Read(Records(300) + c.beyond);
    EXPECT_EQ(outcome, ListRead::Read) << c.what;
    ASSERT_EQ(list.count(), 300) << c.what;
    EXPECT_EQ(list.entries[299].name, "Name 300") << c.what;
    std::string kept;
    for (const std::string& record : c.kept) kept += record;
    EXPECT_EQ(list.recordsBeyondLimit, kept) << c.what;
    list.entries[0].calls = 9;
    WritePhoneList(list, dir.path());
    EXPECT_EQ(dir.Read("vxtr.lst"),
              Record("Name 1", " 9", "note", "1") + Records(300).substr(Records(1).size()) + kept)
        << c.what;
  }
  PhoneList list = Read(Records(300) + record301);
  MakeSampleList(list);
  EXPECT_TRUE(list.recordsBeyondLimit.empty());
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
  const std::string dosFile = Record("M\x81ller, J\x81rgen", " 3", "Caf\x82 \xB3 Stra\xE1" "e 5", "0-555 1234") +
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

TEST_F(PhoneListFile, FailedWriteKeepsTheOldFile) {
  const std::string old = Records(3);
  PhoneList list = Read(old);
  list.entries.assign(kEntryLimit, list.entries[0]);
  auto result = test::RunWithFileSizeLimit<RuntimeFailure>(1000, [&] { WritePhoneList(list, dir.path()); });
  EXPECT_EQ(result, test::ChildResult::Threw);
  EXPECT_EQ(dir.Read("vxtr.lst"), old);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"vxtr.lst"});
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
