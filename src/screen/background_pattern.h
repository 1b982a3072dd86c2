#pragma once
// The pattern every screen is painted over: light shades in white on grey.

#include <cstdint>

#include "platform/terminal/text_screen.h"
#include "platform/text/glyphs.h"
#include "screen/colours.h"
#include "screen/rect.h"

namespace vox {

inline constexpr uint8_t kShadeChar = static_cast<uint8_t>(glyph::kShade);
inline constexpr uint8_t kPatternAttr = attr::kWhiteOnGrey;

inline void PaintPattern(TextScreen& screen, Rect area) {
  screen.Fill({area.row, area.col, area.width, area.height}, kShadeChar, kPatternAttr);
}

}  // namespace vox
