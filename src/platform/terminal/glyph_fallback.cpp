/*
 * Tries three sources in order and takes the first match: printable ASCII stays itself, then the
 * line-shape table gives a line-drawing letter, then the look-alike table gives plain ASCII, with
 * '?' for what is left.
 */
#include "platform/terminal/glyph_fallback.h"

#include <string_view>

namespace vox {

namespace {

// Double and mixed box lines fall back to the single line of the same shape.
struct LineShape {
  std::string_view bytes;
  char letter;
};
constexpr LineShape kLineShapes[] = {
    {"\xDA\xC9\xD5\xD6", 'l'},
    {"\xBF\xBB\xB8\xB7", 'k'},
    {"\xC0\xC8\xD4\xD3", 'm'},
    {"\xD9\xBC\xBE\xBD", 'j'},
    {"\xC4\xCD", 'q'},
    {"\xB3\xBA", 'x'},
    {"\xC3\xC6\xC7\xCC", 't'},
    {"\xB4\xB5\xB6\xB9", 'u'},
    {"\xC2\xD1\xD2\xCB", 'w'},
    {"\xC1\xCF\xD0\xCA", 'v'},
    {"\xC5\xD8\xD7\xCE", 'n'},
    {"\xB0\xB1\xB2", 'a'},
    {"\xDB\xDC\xDD\xDE\xDF", '0'},
    {"\xF8", 'f'},
    {"\xF1", 'g'},
    {"\xF3", 'y'},
    {"\xF2", 'z'},
    {"\xE3", '{'},
    {"\xF9\xFA", '~'},
};

struct Lookalike {
  std::string_view bytes;
  char ascii;
};
// The NUL row passes its length, since a view built from the bare literal would be empty and byte
// 0 would end as '?'.
constexpr Lookalike kLookalikes[] = {
    {std::string_view("\x00", 1), ' '},
    {"\xFF", ' '},
    {"\x10\x1A", '>'},
    {"\x11\x1B", '<'},
    {"\x18\x1E", '^'},
    {"\x19\x1F", 'v'},
    {"\x07\x09", 'o'},
    {"\x12\x1D\x17", '|'},
    {"\xFE\x16", '#'},
    {"\x01\x02", '@'},
    {"\x03\x04\x05\x06", '*'},
};

}  // namespace

FallbackGlyph AsciiFallback(uint8_t byte) {
  if (byte >= 0x20 && byte < 0x7F) return {static_cast<char>(byte), false};
  // The tables hold char, so the byte is cast before the search: 0xC9 is found in the first row
  // and gives 'l' with lineDrawing set.
  char c = static_cast<char>(byte);
  for (const auto& shape : kLineShapes)
    if (shape.bytes.find(c) != std::string_view::npos) return {shape.letter, true};
  for (const auto& like : kLookalikes)
    if (like.bytes.find(c) != std::string_view::npos) return {like.ascii, false};
  return {'?', false};
}

}  // namespace vox
