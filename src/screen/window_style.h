#pragma once
// The names of the toolkit's window slots, window styles and positions.

namespace vox {

// Windows live in numbered slots; the program uses three of them.
namespace slot {
inline constexpr int kDialog = 1;  // full-screen dialogs, problem boxes, the version box
inline constexpr int kList = 2;    // the main list and the entry forms
inline constexpr int kMenu = 3;    // menus and small boxes
}  // namespace slot

// A window's style is the sum of its border and what it adds to it.
namespace style {
inline constexpr int kNoBorder = 0;
inline constexpr int kSingleBorder = 1;
inline constexpr int kDoubleBorder = 2;
inline constexpr int kShadow = 10;        // a shadow right of and below the window
inline constexpr int kTitleInside = 100;  // the title inside, above a divider
}  // namespace style

// Divider kinds for DrawDivider.
namespace divider {
inline constexpr int kBlank = 0;
inline constexpr int kSingle = 1;
inline constexpr int kDouble = 2;
}  // namespace divider

// A row or column of this value centres the text or the window.
inline constexpr int kCentre = 100;

// The screen's last row, where status texts and info lines go.
inline constexpr int kStatusLine = 25;

}  // namespace vox
