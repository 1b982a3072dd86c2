#pragma once
// What a run of the pick list is given, where its bar stands, and what it
// hands back.

#include <cstdint>
#include <vector>

#include "screen/keys.h"

namespace vox {

// Whether a mouse click on an item picks it (the list then ends as with
// Enter), and whether it takes a double click.
enum class MousePick : uint8_t { Off, Click, DoubleClick };

struct PickOptions {
  KeySet exitKeys;  // Shift-Tab always ends the list as well
  MousePick mouse = MousePick::Off;
  bool marking = false;  // +/Ins mark, -/Del unmark, Space marks or clears all
  // One per item; another length (the entries have changed places) means
  // none is marked.
  std::vector<bool> marks;
  bool hScroll = false;   // Left and Right shift long items sideways
  uint8_t barColour = 0;  // 0: the window colour reversed
};

// The pick list's position, kept by the caller between runs.
struct PickPosition {
  int current = 1;  // 1-based item under the bar
  int barRow = 1;   // 1-based row of the bar inside the list area
  int hOffset = 0;  // sideways scroll, in columns
};

struct PickResult {
  Key key = Key::Esc;  // the exit key; a mouse pick ends as Enter
  // With marking: one per item, or empty when none is marked.
  std::vector<bool> marks;
};

}  // namespace vox
