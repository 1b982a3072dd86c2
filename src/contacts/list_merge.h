#pragma once
// A list brought up to date from its address book (voxtrel-import
// --update): the entries of contacts it holds keep their note, call count
// and place; only their name and number follow the book.

#include <cstddef>
#include <span>
#include <vector>

#include "phonelist/phone_list.h"

namespace vox {

struct ListMerge {
  std::vector<PhoneEntry> entries;  // the list as it is to be
  // For each entry of the list kept (the first entries.size() - added), its
  // index in the list as it was.
  std::vector<size_t> keptFrom;
  std::vector<PhoneEntry> gone;  // entries of the list the source no longer has
  size_t updated = 0;            // entries whose name, number or UID changed
  size_t added = 0;              // new entries, after the list's own
  bool changed = false;          // entries differs from the list as it was
};

// Each entry of source finds its entry in list: by the UID it came from
// (the k-th entry of one card the k-th of the list with that UID), else by
// the same name and number (in list order); an entry with a UID never finds
// one with another UID. Entries of source found nowhere are added at the
// end; those of list no entry of source found are gone: kept in their
// place, or left out with prune.
ListMerge MergeIntoList(const std::vector<PhoneEntry>& list, std::span<const PhoneEntry> source,
                        bool prune);

}  // namespace vox
