#pragma once
// File name patterns in the PC's style: "*" any run of characters, "?" any
// one character, letters compared without regard to case.

#include <string_view>

namespace vox {

bool MatchesWildcard(std::string_view pattern, std::string_view name);

// Ordering of names without regard to case (ties by the exact bytes).
bool NameLessNoCase(std::string_view a, std::string_view b);

}  // namespace vox
