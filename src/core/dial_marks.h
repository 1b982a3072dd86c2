#pragma once
// The marks of a composed number that are no digits to dial: the bar that
// splits a call into two dial commands (before the calling-card number) and
// what starts the number's own waits and tones.

#include <string_view>

namespace vox {

inline constexpr char kCardBar = '|';  // splits a call into two dial commands
// What starts the waits and tones of a number after the number itself.
inline constexpr std::string_view kOwnWaits = "~|";

}  // namespace vox
