#pragma once
// The six orders a list sorts into, and how two entries compare in them.
// Kept apart from the sort's screens, so the contact programs order entries
// without the window toolkit.

#include "phonelist/phone_list.h"

namespace vox {

enum class SortOrder {
  NameAscending,
  NameDescending,
  NumberAscending,
  NumberDescending,
  CallsAscending,
  CallsDescending,
};

bool IsAscending(SortOrder order);

// Strictly smaller key, by character code (std::string compares its
// characters as unsigned), names without regard to case; the order's
// direction plays no part.
bool KeyLess(const PhoneEntry& a, const PhoneEntry& b, SortOrder order);

// Whether a's key comes strictly before b's in order: names without regard
// to the case of A to Z, numbers as texts, both by character code (an empty
// key first); counts as numbers.
bool ComesBefore(const PhoneEntry& a, const PhoneEntry& b, SortOrder order);

}  // namespace vox
