/*
 * Checks that a prefix search returns the first match's place counted from 1, or 0 when no name
 * matches.
 */
#include "phonelist/narrow_search.h"

#include <gtest/gtest.h>

#include <string>

namespace vox {
namespace {

TEST(NarrowSearch, FindByPrefixIgnoresOnlyTheCaseOfLetters) {
  PhoneList list;
  for (const char* name : {"\x8E"
                           "ber",
                           "\x84"
                           "ber",
                           "O'Neil", "o'neil"})
    list.entries.push_back({name, std::string(60, ' '), "1", 0});
  EXPECT_EQ(FindByPrefix(list, "\x84"), 2);  // only A to Z change case
  // Entries 3 and 4 both match in either case, so the earlier one wins.
  EXPECT_EQ(FindByPrefix(list, "O'N"), 3);
  EXPECT_EQ(FindByPrefix(list, "o'n"), 3);
  EXPECT_EQ(FindByPrefix(list, "o'neils"), 0);
}

}  // namespace
}  // namespace vox
