// The pick list: a bar over the items of the current window's work rows,
// letter search, marks, sideways scrolling and the mouse.
//
// How it looks: each row is a mark column (character 16 for a marked item,
// else a blank) followed by the item text, cut to the window; the bar row is
// drawn in the window colour reversed (see BarColour).
#include <algorithm>

#include "screen/exit_keys.h"
#include "screen/list_view.h"
#include "screen/screen_kit.h"

namespace vox {

namespace {

constexpr uint8_t kBlank = ' ';

// The window colour with foreground and background swapped; a bright
// foreground becomes a plain background, so the bar never blinks.
uint8_t BarColour(uint8_t colour) {
  return static_cast<uint8_t>(((colour & 0x07) << 4) | ((colour >> 4) & 0x0F));
}

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

enum class Mode { Plain, Marking, ViewOnly };

Mode ModeFrom(std::string_view mode) {
  if (mode == "M" || mode == "m") return Mode::Marking;
  if (mode == "V" || mode == "v") return Mode::ViewOnly;
  return Mode::Plain;
}

}  // namespace

struct ScreenKit::Picking {
  ScreenKit& kit;
  const std::vector<std::string>& items;
  const std::vector<std::string>& infos;
  const Window& window;
  ListView view;
  ExitKeys exits;
  std::vector<bool> marks;
  int hOffset = 0;
  int maxOffset = 0;
  uint8_t colour;

  Picking(ScreenKit& k, const std::vector<std::string>& its, const std::vector<std::string>& ins,
          const PickPosition& position, bool hScroll)
      : kit(k),
        items(its),
        infos(ins),
        window(k.CurrentWindow()),
        view(static_cast<int>(its.size()), k.CurrentWindow().WorkRows(), position),
        exits(k.pickExitKeys_),
        marks(its.size(), false),
        colour(k.CurrentWindow().colour) {
    for (size_t i = 0; i < marks.size() && i < k.pickMarks_.size(); ++i)
      marks[i] = static_cast<uint8_t>(k.pickMarks_[i]) == kMarkChar;
    if (hScroll) maxOffset = std::max(0, LongestItem() - TextWidth());
    hOffset = std::clamp(position.hOffset, 0, maxOffset);
  }

  int TextWidth() const { return std::max(window.InsideWidth() - 1, 0); }

  int LongestItem() const {
    size_t longest = 0;
    for (const std::string& item : items) longest = std::max(longest, item.size());
    return static_cast<int>(longest);
  }

  std::string RowText(int item) const {
    std::string text(1, static_cast<char>(marks[item - 1] ? kMarkChar : kBlank));
    const std::string& full = items[item - 1];
    if (static_cast<size_t>(hOffset) < full.size()) text += full.substr(hOffset);
    text.resize(static_cast<size_t>(window.InsideWidth()), static_cast<char>(kBlank));
    return text;
  }

  void Draw() {
    for (int row = 1; row <= view.Rows(); ++row) {
      const int item = view.ItemAtRow(row);
      const int screenRow = window.WorkTop() + row - 1;
      if (item == 0) {
        kit.screen().Fill(screenRow, window.InsideLeft(), window.InsideWidth(), 1, kBlank, colour);
        continue;
      }
      kit.screen().PutText(screenRow, window.InsideLeft(), RowText(item),
                           item == view.Current() ? BarColour(colour) : colour);
    }
    if (view.Count() > 0 && static_cast<size_t>(view.Current()) <= infos.size())
      kit.ShowInfo(infos[view.Current() - 1]);
    else
      kit.ShowInfo("");
  }

  std::string MarksText() const {
    if (std::find(marks.begin(), marks.end(), true) == marks.end()) return "";
    std::string text;
    for (bool marked : marks) text += static_cast<char>(marked ? kMarkChar : kBlank);
    return text;
  }

  void SetMark(bool marked) {
    if (view.Count() == 0) return;
    marks[view.Current() - 1] = marked;
    view.MoveBy(1);
  }

  // Space: marks everything when anything is unmarked, else clears all.
  void ToggleAll() {
    const bool anyUnmarked = std::find(marks.begin(), marks.end(), false) != marks.end();
    std::fill(marks.begin(), marks.end(), anyUnmarked);
  }

  // The next item after the bar whose first character is c, wrapping round.
  bool JumpTo(uint8_t c) {
    const int count = view.Count();
    for (int step = 1; step <= count; ++step) {
      const int item = (view.Current() - 1 + step) % count + 1;
      const std::string& text = items[item - 1];
      if (!text.empty() && Upper(static_cast<uint8_t>(text[0])) == Upper(c)) {
        view.MoveTo(item);
        return true;
      }
    }
    return false;
  }

  bool Navigate(const KeyEvent& key) {
    if (key.kind != KeyEvent::Kind::Extended) return false;
    switch (key.code) {
      case scan::kUp: view.MoveBy(-1); return true;
      case scan::kDown: view.MoveBy(1); return true;
      case scan::kPgUp: view.PageUp(); return true;
      case scan::kPgDn: view.PageDown(); return true;
      case scan::kHome: view.First(); return true;
      case scan::kEnd: view.Last(); return true;
      case scan::kLeft: hOffset = std::max(hOffset - 1, 0); return true;
      case scan::kRight: hOffset = std::min(hOffset + 1, maxOffset); return true;
      default: return false;
    }
  }

  bool MarkKey(const KeyEvent& key) {
    if (key.IsPlain('+') || key.IsExtended(scan::kIns)) SetMark(true);
    else if (key.IsPlain('-') || key.IsExtended(scan::kDel)) SetMark(false);
    else if (key.IsPlain(' ') || key.IsPlain(ascii::kCtrlP)) ToggleAll();
    else return false;
    return true;
  }

  // The item under a click, or 0 when the click is not on an item.
  int ItemUnder(const KeyEvent& click) const {
    if (click.col < window.InsideLeft() || click.col > window.InsideRight()) return 0;
    return view.ItemAtRow(click.row - window.WorkTop() + 1);
  }

  // A click moves the bar; it picks when it is the kind of click that picks.
  bool Click(const KeyEvent& click) {
    if (!exits.MousePicks()) return false;
    const int item = ItemUnder(click);
    if (item == 0) return false;
    view.MoveTo(item);
    return click.kind == KeyEvent::Kind::DoubleClick || !exits.NeedsDoubleClick();
  }

  void SaveTo(PickPosition& position) const {
    position.current = view.Current();
    position.barRow = view.BarRow();
    position.hOffset = hOffset;
  }
};

void ScreenKit::SetPickKeys(std::string_view exitKeys, std::string_view marks, int, int) {
  pickExitKeys_ = std::string(exitKeys);
  pickMarks_ = std::string(marks);
}

int ScreenKit::RunPickList(const std::vector<std::string>& items,
                           const std::vector<std::string>& infos, std::string& mode,
                           PickPosition& position, int backTabCode, bool hScroll) {
  const Mode kind = ModeFrom(mode);
  Picking pick(*this, items, infos, position, hScroll);
  HideCursor();
  int exitCode = 0;
  for (;;) {
    pick.Draw();
    pick.SaveTo(position);
    if (kind == Mode::ViewOnly) break;
    const KeyEvent key = NextKey();
    if (key.IsExtended(scan::kShiftTab)) {
      exitCode = backTabCode;
      break;
    }
    if (std::optional<int> code = pick.exits.CodeFor(key)) {
      exitCode = *code;
      break;
    }
    if (key.IsMouse()) {
      if (pick.Click(key)) {
        exitCode = keycode::kEnter;
        break;
      }
      continue;
    }
    if (pick.Navigate(key)) continue;
    if (kind == Mode::Marking && pick.MarkKey(key)) continue;
    if (key.kind == KeyEvent::Kind::Plain && key.code > ' ' && key.code != 127 && pick.JumpTo(key.code))
      continue;
    Refuse();
  }
  pick.Draw();
  pick.SaveTo(position);
  if (kind == Mode::Marking) {
    mode = pick.MarksText();
    pickMarks_ = mode;
  }
  return exitCode;
}

}  // namespace vox
