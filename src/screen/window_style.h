#pragma once
// The names of the toolkit's window slots and how a window looks: its
// border, its shadow, where its title stands.

#include <cstdint>
#include <string_view>

namespace vox {

// Windows live in numbered slots; the program uses three of them.
namespace slot {
inline constexpr int kDialog = 1;  // full-screen dialogs, problem boxes, the version box
inline constexpr int kList = 2;    // the main list and the entry forms
inline constexpr int kMenu = 3;    // menus and small boxes
}  // namespace slot

// The line round a window, and the line of a divider across it (None: a
// blank row).
enum class Border : uint8_t { None, Single, Double };

struct WindowStyle {
  Border border = Border::None;
  bool shadow = false;       // a shadow right of and below the window
  bool titleInside = false;  // the title on a row of its own, above a divider
};

enum class TitleAlign : uint8_t { Left, Centre };

// A window's title: on the top border, or inside on a row of its own.
struct WindowTitle {
  std::string_view text;
  TitleAlign align = TitleAlign::Left;
};

inline constexpr WindowTitle kNoTitle{};

constexpr WindowTitle CentredTitle(std::string_view text) { return {text, TitleAlign::Centre}; }

// A row or column of this value centres the text or the window.
inline constexpr int kCentre = 100;

// The screen's last row, where status texts and info lines go.
inline constexpr int kStatusLine = 25;

}  // namespace vox
