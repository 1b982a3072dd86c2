/*
 * Reads a decimal number from the front of a text and rounds a double into a whole-number range,
 * with no exceptions and no locale.
 */
#include "core/leading_number.h"

#include <algorithm>
#include <cmath>

namespace vox {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

}  // namespace

double LeadingNumber(std::string_view text) {
  SkipBlanks(text);
  double sign = 1;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    if (text.front() == '-') sign = -1;
    text.remove_prefix(1);
  }
  double value = 0;
  for (; !text.empty() && IsDigit(text.front()); text.remove_prefix(1)) {
    value = value * 10 + (text.front() - '0');
  }
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    double scale = 0.1;
    // "0.25" adds 2 * 0.1, then 5 * 0.01.
    for (; !text.empty() && IsDigit(text.front()); text.remove_prefix(1), scale /= 10) {
      value += (text.front() - '0') * scale;
    }
  }
  return sign * value;
}

long long RoundWithin(double value, long long low, long long high) {
  // NaN compares false with both limits and would reach the cast below.
  if (std::isnan(value)) return 0;
  // The limits are settled before the cast, because converting a double outside the range of long
  // long is undefined.
  if (value <= static_cast<double>(low)) return low;
  if (value >= static_cast<double>(high)) return high;
  // Halves away from zero, as std::round, without calling into libm: the
  // only use of it, and the program need not load it for that.
  auto whole = static_cast<long long>(value);
  // The cast cuts toward zero: 2.5 leaves 2 and 0.5, giving 3, and -2.5 gives -3.
  double fraction = value - static_cast<double>(whole);
  if (fraction >= 0.5) return std::min(whole + 1, high);
  if (fraction <= -0.5) return std::max(whole - 1, low);
  return whole;
}

}  // namespace vox
