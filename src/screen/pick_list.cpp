// The pick list: a bar over the items of the current window's work rows,
// letter search, marks, sideways scrolling and the mouse.
//
// How it looks: each row is a mark column (character 16 for a marked item,
// else a blank) followed by the item text, cut to the window; the bar row is
// drawn across the whole inside width in the bar colour (see BarColour).
#include <algorithm>

#include "screen/list_view.h"
#include "screen/screen_kit.h"

namespace vox {

namespace {

constexpr uint8_t kBlank = ' ';

// By default the window colour with foreground and background swapped; a
// bright foreground becomes a plain background, so the bar never blinks.
uint8_t BarColour(uint8_t colour, int chosen) {
  if (chosen > 0 && chosen <= 255) return static_cast<uint8_t>(chosen);
  return static_cast<uint8_t>(((colour & 0x07) << 4) | ((colour >> 4) & 0x0F));
}

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

}  // namespace

struct ScreenKit::Picking {
  ScreenKit& kit;
  const std::vector<std::string>& items;
  const InfoText& info;
  const WindowFrame& window;
  const PickOptions& options;
  ListView view;
  std::vector<bool> marks;
  int hOffset = 0;
  int maxOffset = 0;
  uint8_t colour;
  uint8_t barColour;

  Picking(ScreenKit& k, const std::vector<std::string>& its, const InfoText& infoText,
          const PickOptions& opts, const PickPosition& position)
      : kit(k),
        items(its),
        info(infoText),
        window(k.CurrentWindow()),
        options(opts),
        view(static_cast<int>(its.size()), k.CurrentWindow().WorkRows(), position),
        marks(opts.marks.size() == its.size() ? opts.marks : std::vector<bool>(its.size(), false)),
        colour(k.CurrentWindow().colour),
        barColour(BarColour(colour, opts.barColour)) {
    if (opts.hScroll) maxOffset = std::max(0, LongestItem() - TextWidth());
    hOffset = std::clamp(position.hOffset, 0, maxOffset);
  }

  int TextWidth() const { return std::max(window.InsideWidth() - 1, 0); }

  int LongestItem() const {
    size_t longest = 0;
    for (const std::string& item : items) longest = std::max(longest, item.size());
    return static_cast<int>(longest);
  }

  std::string RowText(int item) const {
    std::string text(1, marks[item - 1] ? glyph::kMark : static_cast<char>(kBlank));
    const std::string& full = items[item - 1];
    if (static_cast<size_t>(hOffset) < full.size()) text += full.substr(hOffset);
    text.resize(static_cast<size_t>(window.InsideWidth()), static_cast<char>(kBlank));
    return text;
  }

  void Draw() {
    for (int row = 1; row <= window.WorkRows(); ++row) {
      const int item = view.ItemAtRow(row);
      const int screenRow = window.WorkTop() + row - 1;
      if (item == 0) {
        kit.screen().Fill({screenRow, window.InsideLeft(), window.InsideWidth(), 1}, kBlank,
                          colour);
        continue;
      }
      kit.screen().PutText(screenRow, window.InsideLeft(), RowText(item),
                           item == view.Current() ? barColour : colour);
    }
    kit.ShowInfo(view.Count() > 0 ? info(view.Current()) : "");
  }

  // Empty when none is marked.
  std::vector<bool> MarksLeft() const {
    if (std::find(marks.begin(), marks.end(), true) == marks.end()) return {};
    return marks;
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
  // No such item: the bar stays and the key counts as refused.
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

  // At the ends of the list (or of the sideways range) these keys just do
  // nothing; they are not refused.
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
    if (options.mouse == MousePick::Off) return false;
    const int item = ItemUnder(click);
    if (item == 0) return false;
    view.MoveTo(item);
    return click.kind == KeyEvent::Kind::DoubleClick || options.mouse == MousePick::Click;
  }

  void SaveTo(PickPosition& position) const {
    position.current = view.Current();
    position.barRow = view.BarRow();
    position.hOffset = hOffset;
  }

  // The exit key when the key ends the list; other keys act on it.
  std::optional<Key> Handle(const KeyEvent& key) {
    if (std::optional<Key> exit = ExitKeyOf(key, options.exitKeys.With(Key::ShiftTab))) return exit;
    if (key.IsMouse()) return Click(key) ? std::optional<Key>(Key::Enter) : std::nullopt;
    if (Navigate(key)) return std::nullopt;
    if (options.marking && MarkKey(key)) return std::nullopt;
    if (IsSearchKey(key) && JumpTo(key.code)) return std::nullopt;
    kit.Refuse();
    return std::nullopt;
  }

  static bool IsSearchKey(const KeyEvent& key) {
    return key.kind == KeyEvent::Kind::Plain && key.code > ' ' && key.code != ascii::kRubout;
  }
};

ScreenKit::InfoText InfoTextOf(const std::vector<std::string>& infos) {
  return [&infos](int item) {
    return static_cast<size_t>(item) <= infos.size() ? infos[static_cast<size_t>(item) - 1]
                                                     : std::string();
  };
}

PickResult ScreenKit::RunPickList(const std::vector<std::string>& items,
                                  const std::vector<std::string>& infos, const PickOptions& options,
                                  PickPosition& position) {
  return RunPickListWithInfo(items, InfoTextOf(infos), options, position);
}

PickResult ScreenKit::RunPickListWithInfo(const std::vector<std::string>& items,
                                          const InfoText& info, const PickOptions& options,
                                          PickPosition& position) {
  Picking pick(*this, items, info, options, position);
  HideCursor();
  PickResult result;
  for (std::optional<Key> exit; !exit;) {
    pick.Draw();
    pick.SaveTo(position);  // a run that is cut short still leaves the position
    exit = pick.Handle(NextKey());
    if (exit) result.key = *exit;
  }
  pick.Draw();
  pick.SaveTo(position);
  if (options.marking) result.marks = pick.MarksLeft();
  return result;
}

void ScreenKit::ShowPickList(const std::vector<std::string>& items, const InfoText& info,
                             const PickOptions& options, PickPosition& position) {
  Picking pick(*this, items, info, options, position);
  HideCursor();
  pick.Draw();
  pick.SaveTo(position);
}

}  // namespace vox
