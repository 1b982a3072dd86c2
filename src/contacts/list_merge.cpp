#include "contacts/list_merge.h"

#include <map>
#include <optional>
#include <string>

namespace vox {
namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

class Matcher {
 public:
  explicit Matcher(const std::vector<PhoneEntry>& list) : list_(list), taken_(list.size(), false) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i].sourceId.empty()) byId_[list[i].sourceId].push_back(i);
    }
  }

  // The list entry for the source entry, marked as taken; kNone for none.
  size_t ById(const PhoneEntry& entry) {
    auto found = byId_.find(entry.sourceId);
    if (entry.sourceId.empty() || found == byId_.end()) return kNone;
    for (size_t i : found->second) {
      if (!taken_[i]) return Take(i);
    }
    return kNone;
  }

  // Only both: a name alone would let another person of that name take
  // the entry's number, which the list then no longer has.
  size_t ByNameAndNumber(const PhoneEntry& entry) {
    for (size_t i = 0; i < list_.size(); ++i) {
      const PhoneEntry& candidate = list_[i];
      // Two UIDs that differ are two contacts.
      const bool otherCard = !candidate.sourceId.empty() && !entry.sourceId.empty();
      if (taken_[i] || otherCard) continue;
      if (candidate.name == entry.name && candidate.number == entry.number) return Take(i);
    }
    return kNone;
  }

  bool Taken(size_t i) const { return taken_[i]; }

 private:
  size_t Take(size_t i) {
    taken_[i] = true;
    return i;
  }

  const std::vector<PhoneEntry>& list_;
  std::vector<bool> taken_;
  std::map<std::string, std::vector<size_t>> byId_;
};

bool SameEntry(const PhoneEntry& a, const PhoneEntry& b) {
  return a.name == b.name && a.note == b.note && a.number == b.number && a.calls == b.calls &&
         a.sourceId == b.sourceId;
}

}  // namespace

ListMerge MergeIntoList(const std::vector<PhoneEntry>& list, std::span<const PhoneEntry> source,
                        bool prune) {
  ListMerge merge;
  std::vector<PhoneEntry> updated = list;
  Matcher matcher(list);
  std::vector<size_t> matchOf(source.size(), kNone);
  // Every UID first, so that a name and number met earlier never take an
  // entry a UID later in the source would have found.
  for (size_t s = 0; s < source.size(); ++s) matchOf[s] = matcher.ById(source[s]);
  for (size_t s = 0; s < source.size(); ++s) {
    if (matchOf[s] == kNone) matchOf[s] = matcher.ByNameAndNumber(source[s]);
  }
  std::vector<PhoneEntry> added;
  for (size_t s = 0; s < source.size(); ++s) {
    if (matchOf[s] == kNone) {
      added.push_back(source[s]);
      continue;
    }
    PhoneEntry& entry = updated[matchOf[s]];
    const PhoneEntry before = entry;
    entry.name = source[s].name;
    entry.number = source[s].number;
    if (!source[s].sourceId.empty()) entry.sourceId = source[s].sourceId;
    if (!SameEntry(before, entry)) ++merge.updated;
  }
  for (size_t i = 0; i < updated.size(); ++i) {
    if (!matcher.Taken(i)) {
      merge.gone.push_back(updated[i]);
      if (prune) continue;
    }
    merge.entries.push_back(updated[i]);
    merge.keptFrom.push_back(i);
  }
  merge.added = added.size();
  merge.entries.insert(merge.entries.end(), added.begin(), added.end());
  merge.changed = merge.updated > 0 || merge.added > 0 || (prune && !merge.gone.empty());
  return merge;
}

}  // namespace vox
