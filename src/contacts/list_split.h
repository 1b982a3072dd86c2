#pragma once
// Entries too many for one list, written as several: FRIENDS1, FRIENDS2 and
// so on, at most 300 entries each, in name order.

#include <filesystem>
#include <string>
#include <vector>

#include "phonelist/phone_list.h"

namespace vox {

// The base name of part number (from 1): the base name cut so that it and
// the number fit in 8 characters ("FRIENDS" 1 gives "FRIENDS1", 10 gives
// "FRIEND10"). Every part's name is a usable list name when the base is.
std::string PartBaseName(const std::string& baseName, int number);

struct ListPart {
  PhoneList list;   // the whole part, as it is to be written
  size_t kept = 0;  // entries it held before: the last part of an earlier import, appended to
};

struct SplitPlan {
  std::vector<ListPart> parts;
  std::vector<std::string> inTheWay;  // file names of parts to be made that already exist
  std::string problem;                // a part to append to that cannot be read (nothing to write)
};

// entries in name order (the sort's order, equal names in import order) cut
// into parts. With append, the parts already in dir (1, 2, ... as long as
// they follow on) are kept, and the entries fill the last one up before new
// ones follow.
SplitPlan PlanSplit(const std::string& baseName, std::vector<PhoneEntry> entries, bool append,
                    const std::filesystem::path& dir);

}  // namespace vox
