#pragma once
// The code page 437 characters the screens and the list's texts draw with,
// by name: window lines, the joints that set a label into a line, the list
// mark and the background shade. Here below the toolkit, since the list
// file's texts (which the contact programs write) use them too.

#include <string>
#include <string_view>

namespace vox::glyph {

inline constexpr char kMark = '\x10';   // ► a marked list item
inline constexpr char kShade = '\xB0';  // ░ the background pattern

// Single lines.
inline constexpr char kHorizontal = '\xC4';   // ─
inline constexpr char kVertical = '\xB3';     // │
inline constexpr char kTopLeft = '\xDA';      // ┌
inline constexpr char kTopRight = '\xBF';     // ┐
inline constexpr char kBottomLeft = '\xC0';   // └
inline constexpr char kBottomRight = '\xD9';  // ┘
inline constexpr char kTeeRight = '\xC3';     // ├ a single divider's left end
inline constexpr char kTeeLeft = '\xB4';      // ┤ its right end

// Double lines.
inline constexpr char kDoubleHorizontal = '\xCD';   // ═
inline constexpr char kDoubleVertical = '\xBA';     // ║
inline constexpr char kDoubleTopLeft = '\xC9';      // ╔
inline constexpr char kDoubleTopRight = '\xBB';     // ╗
inline constexpr char kDoubleBottomLeft = '\xC8';   // ╚
inline constexpr char kDoubleBottomRight = '\xBC';  // ╝
inline constexpr char kDoubleTeeRight = '\xCC';     // ╠
inline constexpr char kDoubleTeeLeft = '\xB9';      // ╣

// Joints of a single-line window side with a double divider, and of a
// double side with a single divider.
inline constexpr char kSingleSideDoubleRight = '\xC6';  // ╞
inline constexpr char kSingleSideDoubleLeft = '\xB5';   // ╡
inline constexpr char kDoubleSideSingleRight = '\xC7';  // ╟
inline constexpr char kDoubleSideSingleLeft = '\xB6';   // ╢

// A label set into a double line: "╡" text "╞".
inline std::string InDoubleLine(std::string_view label) {
  std::string text(1, kSingleSideDoubleLeft);
  text += label;
  text += kSingleSideDoubleRight;
  return text;
}

// count copies of a line character.
inline std::string Line(char glyph, int count) {
  return std::string(static_cast<size_t>(count > 0 ? count : 0), glyph);
}

}  // namespace vox::glyph
