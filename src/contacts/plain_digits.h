#pragma once
// Numbers as phones of other scripts and Japanese or Chinese input write
// them, in the plain characters the number reader knows.

#include <string>
#include <string_view>

namespace vox {

// UTF-8 text in its compatibility form (the full-width "＋", "５", "－" of
// Japanese and Chinese input become "+", "5", "-") with every decimal digit
// of any script (Arabic-Indic, Persian, Devanagari and the rest) written as
// the ASCII digit of its value.
std::string WithPlainDigits(std::string_view utf8);

}  // namespace vox
