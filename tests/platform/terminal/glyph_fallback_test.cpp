#include "platform/terminal/glyph_fallback.h"

#include <gtest/gtest.h>

namespace vox {
namespace {

TEST(AsciiFallback, BoxesBecomeLineDrawingOthersLookAlikes) {
  struct Case {
    uint8_t byte;
    FallbackGlyph glyph;
  };
  const Case cases[] = {
      {'A', {'A', false}},  {' ', {' ', false}},  {0x00, {' ', false}}, {0xDA, {'l', true}},
      {0xC9, {'l', true}},  {0xBC, {'j', true}},  {0xC4, {'q', true}},  {0xCD, {'q', true}},
      {0xB3, {'x', true}},  {0xBA, {'x', true}},  {0xB5, {'u', true}},  {0xC6, {'t', true}},
      {0xCE, {'n', true}},  {0xB0, {'a', true}},  {0xDB, {'0', true}},  {0x10, {'>', false}},
      {0x1E, {'^', false}}, {0x82, {'?', false}},
  };
  // Streamed as an int, because a uint8_t would print as a character.
  for (const Case& c : cases) EXPECT_EQ(AsciiFallback(c.byte), c.glyph) << int(c.byte);
}

}  // namespace
}  // namespace vox
