/*
 * Plans numbered lists and writes none of them. Sorted entries go into the plan's last part until
 * it is full, then into a new one under the next number. The directory is only read, to find where
 * numbering goes on and which files stand in the way.
 */
#include "contacts/list_split.h"

#include <algorithm>
#include <cstddef>

#include "phonelist/list_name.h"
#include "phonelist/sort_order.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

bool PartExists(const std::string& baseName, int number, const fs::path& dir) {
  return fs::exists(ListFilePath(PartBaseName(baseName, number), dir));
}

}  // namespace

std::string PartBaseName(const std::string& baseName, int number) {
  const std::string digits = std::to_string(number);
  return baseName.substr(0, kMaxBaseNameLength - digits.size()) + digits;
}

SplitPlan PlanSplit(const std::string& baseName, std::vector<PhoneEntry> entries, bool append,
                    const fs::path& dir) {
  std::stable_sort(entries.begin(), entries.end(), [](const PhoneEntry& a, const PhoneEntry& b) {
    return ComesBefore(a, b, SortOrder::NameAscending);
  });
  SplitPlan plan;
  int number = 1;
  if (append) {
    while (PartExists(baseName, number, dir)) ++number;
    // number is now the first one free, so the run ends at number - 1; a part file beyond a gap
    // can still turn up in inTheWay.
    if (number > 1) {
      ListPart last;
      last.list.baseName = PartBaseName(baseName, number - 1);
      if (ReadPhoneList(last.list, dir) != ListRead::Read) {
        plan.problem = ListFilePath(last.list.baseName, dir).filename().string() +
                       " cannot be read as a telephone list; nothing written";
        return plan;
      }
      last.kept = last.list.entries.size();
      // A full last part stays out of the plan; one with room is in it even when entries is empty.
      if (last.kept < static_cast<size_t>(kEntryLimit)) plan.parts.push_back(last);
    }
  }
  size_t next = 0;
  while (next < entries.size()) {
    if (plan.parts.empty() ||
        plan.parts.back().list.entries.size() >= static_cast<size_t>(kEntryLimit)) {
      ListPart part;
      part.list.baseName = PartBaseName(baseName, number++);
      const fs::path path = ListFilePath(part.list.baseName, dir);
      if (fs::exists(path)) plan.inTheWay.push_back(path.filename().string());
      plan.parts.push_back(part);
    }
    std::vector<PhoneEntry>& into = plan.parts.back().list.entries;
    // With a limit of 300, 290 entries kept and 320 to add, 10 go here, 300 into the next part and
    // 10 into a third.
    const size_t room = static_cast<size_t>(kEntryLimit) - into.size();
    const size_t count = std::min(room, entries.size() - next);
    const auto from = entries.begin() + static_cast<std::ptrdiff_t>(next);
    into.insert(into.end(), from, from + static_cast<std::ptrdiff_t>(count));
    next += count;
  }
  return plan;
}

}  // namespace vox
