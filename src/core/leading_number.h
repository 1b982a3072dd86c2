#pragma once
// Numbers read from text files the way a decimal number is read from text.

#include <string_view>

namespace vox {

// The leading numeric part of text: blanks skipped, an optional sign, digits,
// an optional fraction; reading stops at the first character that cannot
// continue the number. No digits gives 0 ("2x" is 2, " -3.5" is -3.5).
double LeadingNumber(std::string_view text);

// value rounded to the nearest whole number (halves away from zero) and held
// within [low, high].
long long RoundWithin(double value, long long low, long long high);

}  // namespace vox
