#pragma once
// The pattern every screen is painted over: light shades in white on grey.

#include <cstdint>

#include "platform/text_screen.h"
#include "screen/colours.h"

namespace vox {

inline constexpr uint8_t kShadeChar = 176;
inline constexpr uint8_t kPatternAttr = attr::kWhiteOnGrey;

inline void PaintPattern(TextScreen& screen, int row, int col, int width, int height) {
  screen.Fill(row, col, width, height, kShadeChar, kPatternAttr);
}

}  // namespace vox
