/*
 * Compares two entries by one key; ComesBefore turns the order's direction into the argument order
 * of KeyLess.
 */
#include "phonelist/sort_order.h"

#include "core/text.h"

namespace vox {

bool IsAscending(SortOrder order) {
  return order == SortOrder::NameAscending || order == SortOrder::NumberAscending ||
         order == SortOrder::CallsAscending;
}

bool KeyLess(const PhoneEntry& a, const PhoneEntry& b, SortOrder order) {
  switch (order) {
    case SortOrder::NameAscending:
    case SortOrder::NameDescending: return AsciiLower(a.name) < AsciiLower(b.name);
    case SortOrder::NumberAscending:
    case SortOrder::NumberDescending: return a.number < b.number;
    case SortOrder::CallsAscending:
    case SortOrder::CallsDescending: return a.calls < b.calls;
  }
  return false;
}

bool ComesBefore(const PhoneEntry& a, const PhoneEntry& b, SortOrder order) {
  // Swapping the arguments, not negating the result, keeps equal keys unordered: calls 5 and 5
  // give false both ways, as std::sort requires.
  return IsAscending(order) ? KeyLess(a, b, order) : KeyLess(b, a, order);
}

}  // namespace vox
