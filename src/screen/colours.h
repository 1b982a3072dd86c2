#pragma once
// The colours of the text screen. An attribute byte is a foreground colour
// plus 16 times a background colour; the program names every attribute it
// uses here rather than writing the numbers at the call sites.

#include <cstdint>

namespace vox {

enum class Colour : uint8_t {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  Grey = 7,
  DarkGrey = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  White = 15,
};

constexpr uint8_t Attribute(Colour foreground, Colour background) {
  return static_cast<uint8_t>(static_cast<uint8_t>(foreground) +
                              16 * static_cast<uint8_t>(background));
}

namespace attr {
inline constexpr uint8_t kWhiteOnBlue = Attribute(Colour::White, Colour::Blue);    // 31
inline constexpr uint8_t kYellowOnBlue = Attribute(Colour::Yellow, Colour::Blue);  // 30
inline constexpr uint8_t kWhiteOnRed = Attribute(Colour::White, Colour::Red);      // 79
inline constexpr uint8_t kYellowOnRed = Attribute(Colour::Yellow, Colour::Red);    // 78
inline constexpr uint8_t kBlackOnGrey = Attribute(Colour::Black, Colour::Grey);    // 112
inline constexpr uint8_t kWhiteOnGrey = Attribute(Colour::White, Colour::Grey);    // 127
inline constexpr uint8_t kWhiteOnBlack = Attribute(Colour::White, Colour::Black);  // 15
inline constexpr uint8_t kGreyOnBlack = Attribute(Colour::Grey, Colour::Black);    // 7
inline constexpr uint8_t kWhiteOnGreen = Attribute(Colour::White, Colour::Green);  // 47
inline constexpr uint8_t kBlackOnCyan = Attribute(Colour::Black, Colour::Cyan);    // 48
inline constexpr uint8_t kBlackOnBlack = Attribute(Colour::Black, Colour::Black);  // 0

// Added to an attribute: the foreground blinks.
inline constexpr uint8_t kBlink = 0x80;

// Row 25 while the program works: white on blue.
inline constexpr uint8_t kStatusRow = kWhiteOnBlue;
// The shadow the toolkit draws right of and below a window.
inline constexpr uint8_t kShadow = kGreyOnBlack;
}  // namespace attr

}  // namespace vox
