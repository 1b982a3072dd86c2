#include "phonelist/list_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "platform/failure.h"
#include "support/fake_devices.h"
#include "support/temp_dir.h"

namespace vox {
namespace {

PhoneEntry Entry(const std::string& name, const std::string& number, int16_t calls) {
  return {name, std::string(60, ' '), number, calls};
}

class SortPasses : public ::testing::Test {
 protected:
  SortPasses() : kit(m.devices) {
    kit.OpenWindow(WindowSlot::Menu,
                   {CentredTitle(" Sort telephone list "), WindowPlace{15, 49, 29, 8},
                    attr::kWhiteOnGrey, WindowStyle{.border = Border::Double, .shadow = true}});
  }
  // The passes into the scratch file, which then replaces x.lst.
  SortRun Sort(const PhoneList& list, SortOrder order) {
    ScratchFile scratch = CreateSortScratch(list, dir.path());
    SortRun run = WriteSortedEntries(kit, list, dir.path(), order, scratch);
    scratch.ReplaceFile(dir / "x.lst");
    return run;
  }
  std::vector<PhoneEntry> SortedBack(const PhoneList& list, SortOrder order) {
    EXPECT_EQ(Sort(list, order), SortRun::Written);
    PhoneList back;
    back.baseName = "x";
    EXPECT_EQ(ReadPhoneList(back, dir.path()), ListRead::Read);
    return back.entries;
  }
  test::FakeMachine m;
  ScreenKit kit;
  test::TempDir dir;
};

// The records past the 300 entries follow the sorted ones, copied from the
// list's file as they were read.
TEST_F(SortPasses, ShowTheEntriesLeftAndWriteTheKeptRecordsLast) {
  PhoneList list;
  list.baseName = "x";
  for (int i = kEntryLimit; i > 0; --i)
    list.entries.push_back(Entry("n" + std::to_string(1000 + i), "1", 0));
  const std::string kept = "Kept as read\r\n\r\nx\r\none\ntwo\nthree\n";
  dir.Write("x.lst", EntryRecords(list) + kept + "cut\r\n");  // a record cut short goes
  ASSERT_EQ(ReadPhoneList(list, dir.path()), ListRead::Read);
  m.keys.Type("xy");  // keys other than Esc are dropped and the sort goes on
  EXPECT_EQ(Sort(list, SortOrder::NameAscending), SortRun::Written);
  // On the bottom border, the count in the blanks of the banner.
  EXPECT_EQ(m.TextAt({22, 50}, 28),
            "\u2550\u2550\u2550\u2550\u2550 Please wait: 0   \u2550\u2550\u2550\u2550\u255D");
  EXPECT_EQ(m.keys.Remaining(), 0u);
  std::string sorted;
  for (int i = kEntryLimit - 1; i >= 0; --i)
    sorted += EntryRecord(list.entries[static_cast<size_t>(i)]);
  EXPECT_EQ(dir.Read("x.lst"), sorted + "Kept as read\r\n\r\nx\r\none\r\ntwo\r\nthree\r\n");
}

TEST_F(SortPasses, WriteEveryEntryOnceWhateverItsKey) {
  PhoneList list;
  list.entries = {Entry("", "", 32767), Entry("\xFF\xFF", "", -9), Entry("", "1", -32768)};
  for (int order = 0; order < 6; ++order) {
    std::vector<PhoneEntry> sorted = SortedBack(list, static_cast<SortOrder>(order));
    ASSERT_EQ(sorted.size(), 3u) << order;
    std::multiset<int> counts;
    for (const PhoneEntry& e : sorted) counts.insert(e.calls);
    EXPECT_EQ(counts, (std::multiset<int>{32767, -9, -32768})) << order;
  }
  std::vector<PhoneEntry> byName = SortedBack(list, SortOrder::NameAscending);
  ASSERT_EQ(byName.size(), 3u);
  EXPECT_EQ(byName[0].calls, 32767);  // empty names first, in list order
  EXPECT_EQ(byName[1].calls, -32768);
  EXPECT_EQ(byName[2].calls, -9);
}

// A writer slowed down where it writes: its first write lets another sort
// in the same folder begin and write half of its list first.
class OtherSortMeanwhile : public FileSystemCalls {
 public:
  explicit OtherSortMeanwhile(std::function<void()> other) : other_(std::move(other)) {}
  long Write(int fd, const void* data, size_t size) override {
    if (other_) std::exchange(other_, nullptr)();
    return FileSystemCalls::Write(fd, data, size);
  }

 private:
  std::function<void()> other_;
};

PhoneList NamedList(const std::string& baseName, std::initializer_list<const char*> names) {
  PhoneList list;
  list.baseName = baseName;
  for (const char* name : names) list.entries.push_back(Entry(name, "1", 0));
  return list;
}

// The UID of the card an entry came from goes with the entry.
TEST_F(SortPasses, EachEntryKeepsItsSourceId) {
  PhoneList list;
  list.entries = {Entry("b", "2", 0), Entry("a", "1", 0), Entry("c", "3", 0)};
  list.entries[0].sourceId = "uid-b";
  list.entries[2].sourceId = "uid c";
  std::vector<PhoneEntry> sorted = SortedBack(list, SortOrder::NameAscending);
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0].sourceId, "");
  EXPECT_EQ(sorted[1].sourceId, "uid-b");
  EXPECT_EQ(sorted[2].sourceId, "uid c");
}

TEST_F(SortPasses, TwoSortsInOneFolderEachRenameOnlyTheirOwnScratchFile) {
  PhoneList foo = NamedList("FOO", {"c", "b", "a"});
  PhoneList bar = NamedList("BAR", {"z", "y", "x"});
  dir.Write("FOO.lst", EntryRecords(foo));
  dir.Write("BAR.lst", EntryRecords(bar));
  std::optional<ScratchFile> barScratch;
  OtherSortMeanwhile slowed([&] {
    barScratch.emplace(CreateSortScratch(bar, dir.path()));
    barScratch->Append(EntryRecord(bar.entries[2]));  // half of BAR's sorted list
  });
  ScratchFile fooScratch = CreateSortScratch(foo, dir.path(), slowed);
  ASSERT_EQ(WriteSortedEntries(kit, foo, dir.path(), SortOrder::NameAscending, fooScratch),
            SortRun::Written);
  ReplaceListBySorted(foo, dir.path(), fooScratch);
  EXPECT_EQ(dir.Read("FOO.lst"), EntryRecords(NamedList("FOO", {"a", "b", "c"})));

  ASSERT_TRUE(barScratch);
  EXPECT_NE(barScratch->path(), fooScratch.path());
  barScratch->Append(EntryRecord(bar.entries[1]) + EntryRecord(bar.entries[0]));
  ReplaceListBySorted(bar, dir.path(), *barScratch);
  EXPECT_EQ(dir.Read("BAR.lst"), EntryRecords(NamedList("BAR", {"x", "y", "z"})));
}

TEST_F(SortPasses, AScratchFileLeftByAnAbandonedSortIsTakenAndOneRemovedUnderneathIsNeverRenamed) {
  PhoneList list = NamedList("x", {"b", "a"});
  dir.Write("tarvex.tmp", "left by an abandoned sort");
  ScratchFile scratch = CreateSortScratch(list, dir.path());
  EXPECT_EQ(scratch.path().filename(), "tarvex.tmp");
  scratch.Append(EntryRecords(list));
  // Another program puts its own file under the name meanwhile.
  std::filesystem::remove(dir / "tarvex.tmp");
  dir.Write("tarvex.tmp", "someone else's");
  dir.Write("x.lst", "old");
  EXPECT_THROW(scratch.ReplaceFile(dir / "x.lst"), RuntimeFailure);
  EXPECT_EQ(dir.Read("x.lst"), "old");
  EXPECT_EQ(dir.Read("tarvex.tmp"), "someone else's");
}

TEST_F(SortPasses, KeysBeforeAnEscAreDroppedAndTheEscAbandons) {
  PhoneList list;
  list.entries = {Entry("b", "2", 0), Entry("a", "1", 0)};
  m.keys.Type("xy\x1B");
  EXPECT_EQ(Sort(list, SortOrder::NameAscending), SortRun::Abandoned);
  EXPECT_EQ(m.keys.Remaining(), 0u);
}

// Counts the times the sort asks for a key.
class CountingKeyboard : public Keyboard {
 public:
  explicit CountingKeyboard(Keyboard& keys) : keys_(keys) {}
  std::optional<KeyEvent> ReadKey() override {
    ++reads;
    return keys_.ReadKey();
  }
  void FlushKeys() override { keys_.FlushKeys(); }
  int reads = 0;

 private:
  Keyboard& keys_;
};

// 300 entries with many equal keys in each order: the order a stable sort
// on the same keys gives, and the keyboard asked once a pass.
TEST(SortOrders, AreThoseOfAStableSortAndAskForKeysOncePerPass) {
  PhoneList list;
  for (int i = 0; i < kEntryLimit; ++i) {
    const std::string name = std::string(1, static_cast<char>((i * 7) % 5 + (i % 2 ? 'a' : 'A')));
    list.entries.push_back(Entry(name + std::to_string(i % 3), std::to_string((i * 13) % 40),
                                 static_cast<int16_t>((i * 11) % 9)));
  }
  test::FakeMachine m;
  CountingKeyboard keys(m.keys);
  Devices devices{m.screen, keys, m.clock, m.waiter, m.speaker, m.pointer, m.programs};
  ScreenKit kit(devices);
  kit.OpenWindow(WindowSlot::Menu,
                 {CentredTitle(" Sort telephone list "), WindowPlace{15, 49, 29, 8},
                  attr::kWhiteOnGrey, WindowStyle{.border = Border::Double, .shadow = true}});
  test::TempDir dir;
  for (int order = 0; order < 6; ++order) {
    const auto sortOrder = static_cast<SortOrder>(order);
    std::vector<size_t> expected(list.entries.size());
    std::iota(expected.begin(), expected.end(), 0);
    // A stable order spelled out as ties broken by place: std::stable_sort's
    // temporary buffer trips the sanitizer build's allocator check.
    std::sort(expected.begin(), expected.end(), [&](size_t a, size_t b) {
      if (ComesBefore(list.entries[a], list.entries[b], sortOrder)) return true;
      if (ComesBefore(list.entries[b], list.entries[a], sortOrder)) return false;
      return a < b;
    });
    std::string bytes;
    for (size_t i : expected) bytes += EntryRecord(list.entries[i]);

    keys.reads = 0;
    ScratchFile scratch = CreateSortScratch(list, dir.path());
    EXPECT_EQ(WriteSortedEntries(kit, list, dir.path(), sortOrder, scratch), SortRun::Written);
    scratch.ReplaceFile(dir / "x.lst");
    EXPECT_EQ(dir.Read("x.lst"), bytes) << "order " << order;
    EXPECT_EQ(keys.reads, kEntryLimit) << "order " << order;
  }
}

}  // namespace
}  // namespace vox
