#pragma once
// The toolkit's window slots and what a window is: its title, its place on
// the screen, its colour, its border, its shadow, where its title stands.

#include <cstdint>
#include <string_view>

#include "screen/colours.h"
#include "screen/rect.h"

namespace vox {

// Windows live in slots; the program uses three of them.
enum class WindowSlot : uint8_t {
  Dialog = 1,  // full-screen dialogs, problem boxes, the version box
  List = 2,    // the main list and the entry forms
  Menu = 3,    // menus and small boxes
};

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

// A window as it is opened. The title's text must outlive the opening only.
struct Window {
  WindowTitle title{};
  WindowPlace place{};
  uint8_t colour = attr::kGreyOnBlack;
  WindowStyle style{};
};

// The screen's last row, where status texts and info lines go.
inline constexpr int kStatusLine = 25;

}  // namespace vox
