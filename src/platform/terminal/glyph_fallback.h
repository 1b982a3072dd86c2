#pragma once
// What a code page 437 byte becomes on a terminal whose character set cannot
// show its Unicode glyph: a VT100 line-drawing character or a plain ASCII
// look-alike.

#include <cstdint>

namespace vox {

struct FallbackGlyph {
  char ch = '?';
  bool lineDrawing = false;  // ch is a letter of the VT100 line-drawing set
  bool operator==(const FallbackGlyph&) const = default;
};

FallbackGlyph AsciiFallback(uint8_t byte);

}  // namespace vox
