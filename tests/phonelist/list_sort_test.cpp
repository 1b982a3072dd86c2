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

TEST(SortPasses, ShowTheEntriesLeftAndWriteTheKeptLinesLast) {
  test::FakeMachine m;
  ScreenKit kit(m.devices);
  test::TempDir dir;
  kit.OpenWindow(slot::kMenu, "@ Sort telephone list ", 15, 49, 29, 8, attr::kWhiteOnGrey,
                 style::kDoubleBorder + style::kShadow);
  PhoneList list;
  list.entries = {Entry("b", "2", 0), Entry("C", "3", 0), Entry("a", "1", 0)};
  list.textBeyondLimit = "Kept as read\r\n\r\n";
  m.keys.Type("xy");  // keys other than Esc are dropped and the sort goes on
  ScratchFile scratch = CreateSortScratch(dir.path());
  EXPECT_EQ(WriteSortedEntries(kit, list, SortOrder::NameAscending, scratch), SortRun::Written);
  // On the bottom border, the count in the blanks of the banner.
  EXPECT_EQ(m.TextAt(22, 50, 28), "\u2550\u2550\u2550\u2550\u2550 Please wait: 0   \u2550\u2550\u2550\u2550\u255D");
  EXPECT_EQ(m.keys.Remaining(), 0u);
  scratch.ReplaceFile(dir / "x.lst");
  EXPECT_EQ(dir.Read("x.lst"), EntryRecord(list.entries[2]) + EntryRecord(list.entries[0]) +
                                   EntryRecord(list.entries[1]) + "Kept as read\r\n\r\n");
}

TEST(SortPasses, WriteEveryEntryOnceWhateverItsKey) {
  const std::vector<PhoneEntry> entries = {Entry("", "", 32767), Entry("\xFF\xFF", "", -9),
                                           Entry("", "1", -32768)};
  for (int order = 0; order < 6; ++order) {
    std::vector<PhoneEntry> sorted = SortedEntries(entries, static_cast<SortOrder>(order));
    ASSERT_EQ(sorted.size(), 3u) << order;
    std::multiset<int> counts;
    for (const PhoneEntry& e : sorted) counts.insert(e.calls);
    EXPECT_EQ(counts, (std::multiset<int>{32767, -9, -32768})) << order;
  }
  std::vector<PhoneEntry> byName = SortedEntries(entries, SortOrder::NameAscending);
  EXPECT_EQ(byName[0].calls, 32767);  // empty names first, in list order
  EXPECT_EQ(byName[1].calls, -32768);
  EXPECT_EQ(byName[2].calls, -9);
}

}  // namespace
}  // namespace vox
