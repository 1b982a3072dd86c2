/*
 * Matches names against "*" and "?" patterns and orders names, both through the same case folding.
 */
#include "screen/wildcard.h"

#include <algorithm>
#include <cctype>

namespace vox {

namespace {
unsigned char Fold(char c) {
  // tolower is undefined for negative values, which a plain char above 127 may have, hence the
  // inner cast.
  return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}
}  // namespace

// Backtracking over the last "*" only: linear in practice, no recursion.
bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // The last star swallows one more character and matching resumes behind it: "*ab" on "aab"
      // fails at the second "a", then restarts from n = 1 and succeeds.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool NameLessNoCase(std::string_view a, std::string_view b) {
  const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                 [](char x, char y) { return Fold(x) < Fold(y); });
  if (less) return true;
  const bool greater = std::lexicographical_compare(
      b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) { return Fold(x) < Fold(y); });
  // Only names equal but for case get to the byte comparison, so "ABC" sorts before "abc".
  return !greater && a < b;
}

}  // namespace vox
