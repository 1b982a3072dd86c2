#pragma once
// Code page 437, the character set of every text the program shows or stores.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vox {

// The Unicode glyph a PC shows for the byte (0 shows as a blank).
char32_t Cp437Glyph(uint8_t byte);
// The byte for a Unicode character, where code page 437 has one.
std::optional<uint8_t> UnicodeToCp437(char32_t cp);
std::string Cp437ToUtf8(std::string_view bytes);
// Characters without a code page 437 byte become "?".
std::string Utf8ToCp437(std::string_view text);

}  // namespace vox
