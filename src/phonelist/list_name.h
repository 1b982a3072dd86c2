#pragma once
// A list's base name: the file is the base name + ".lst", its call log the
// base name + ".log".

#include <cstddef>
#include <string>
#include <string_view>

namespace vox {

inline constexpr size_t kMaxBaseNameLength = 8;

// The printable characters a list's name may not hold (besides control
// characters), as a message lists them.
inline constexpr std::string_view kRefusedNameCharacters = " *?\"/\\[]:|<>+=;,.";

// True when name can serve as a list's base name as it stands: 1 to 8
// characters, none of them a blank, a control character, "." or one of the
// characters refused in a list name, and no leading "-".
bool IsUsableListName(std::string_view name);

}  // namespace vox
