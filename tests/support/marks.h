#pragma once
// The main list's marks written as they are drawn: the mark character (16)
// for a marked entry, a blank for one that is not.

#include <string_view>
#include <vector>

namespace vox::test {

inline std::vector<bool> MarksOf(std::string_view drawn) {
  std::vector<bool> marks;
  for (char c : drawn) marks.push_back(c == '\x10');
  return marks;
}

}  // namespace vox::test
