#pragma once
// Letters of scripts beyond ASCII in a number's text: words ("内線",
// "доб.", "офис") that the number reader cannot read as keys.

#include <string_view>

namespace vox {

// Whether the UTF-8 text holds a letter outside ASCII, of any script.
bool HasLetterBeyondAscii(std::string_view utf8);

}  // namespace vox
