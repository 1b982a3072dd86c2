#pragma once
// Expected screen and file texts: a text cut or filled with blanks to a width.

#include <cstddef>
#include <string>

#include "platform/terminal/text_screen.h"

namespace vox::test {

// A whole screen row by default.
inline std::string Padded(std::string text, size_t width = kScreenCols) {
  text.resize(width, ' ');
  return text;
}

}  // namespace vox::test
