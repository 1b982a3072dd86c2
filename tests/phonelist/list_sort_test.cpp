#include "phonelist/list_sort.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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
    kit.OpenWindow(slot::kMenu, "@ Sort telephone list ", 15, 49, 29, 8, attr::kWhiteOnGrey,
                   style::kDoubleBorder + style::kShadow);
  }
  // The passes into the scratch file, which then replaces x.lst.
  SortRun Sort(const PhoneList& list, SortOrder order) {
    ScratchFile scratch = CreateSortScratch(list, dir.path());
    SortRun run = WriteSortedEntries(kit, list, order, scratch);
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

TEST_F(SortPasses, ShowTheEntriesLeftAndWriteTheKeptRecordsLast) {
  PhoneList list;
  list.entries = {Entry("b", "2", 0), Entry("C", "3", 0), Entry("a", "1", 0)};
  list.recordsBeyondLimit = "Kept as read\r\n\r\nx\r\n";
  m.keys.Type("xy");  // keys other than Esc are dropped and the sort goes on
  EXPECT_EQ(Sort(list, SortOrder::NameAscending), SortRun::Written);
  // On the bottom border, the count in the blanks of the banner.
  EXPECT_EQ(m.TextAt(22, 50, 28), "\u2550\u2550\u2550\u2550\u2550 Please wait: 0   \u2550\u2550\u2550\u2550\u255D");
  EXPECT_EQ(m.keys.Remaining(), 0u);
  EXPECT_EQ(dir.Read("x.lst"), EntryRecord(list.entries[2]) + EntryRecord(list.entries[0]) +
                                   EntryRecord(list.entries[1]) + "Kept as read\r\n\r\nx\r\n");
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

}  // namespace
}  // namespace vox
