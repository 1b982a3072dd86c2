// Framed windows in numbered slots, printing in window coordinates, and the
// status strip.
#include <stdexcept>

#include "screen/box_drawing.h"
#include "screen/screen_kit.h"

namespace vox {

namespace {

int CentredStart(int size, int screenSize) {
  int spare = screenSize - size;
  return 1 + (spare > 0 ? spare / 2 : 0);
}

// A slot value beyond the named ones (a cast) is a fault of the caller, not
// something to draw.
size_t SlotIndex(WindowSlot slot) {
  const auto index = static_cast<size_t>(slot);
  if (index < static_cast<size_t>(WindowSlot::Dialog) ||
      index > static_cast<size_t>(WindowSlot::Menu))
    throw std::out_of_range("window slot " + std::to_string(index) + " is not one of the three");
  return index;
}

// The whole screen as a window: its inside is the screen, so window
// coordinates equal screen coordinates and the edge lies off the screen.
const WindowFrame kScreenWindow{
    "",           TitleAlign::Left, 0, 0, kScreenCols + 2, kScreenRows + 2, attr::kGreyOnBlack,
    WindowStyle{}};

// A title is cut to the inside width; one that is not centred starts right
// after the corner (or in the first inside column of a title row).
void DrawTitle(TextScreen& screen, const WindowFrame& w) {
  std::string_view title = w.title;
  const bool centred = w.titleAlign == TitleAlign::Centre;
  if (title.empty()) return;
  title = title.substr(0, static_cast<size_t>(w.InsideWidth()));
  const int col = centred ? w.CentredColumn(static_cast<int>(title.size())) : 1;
  const int row = w.HasTitleRow() ? w.TopRow() + 1 : w.TopRow();
  screen.PutText(row, w.col + col, title, w.colour);
}

}  // namespace

const WindowFrame& ScreenKit::CurrentWindow() const {
  if (!current_) return kScreenWindow;
  const std::optional<WindowFrame>& w = windows_[SlotIndex(*current_)];
  return w ? *w : kScreenWindow;
}

WindowFrame* ScreenKit::CurrentWindowSlot() {
  if (!current_) return nullptr;
  std::optional<WindowFrame>& w = windows_[SlotIndex(*current_)];
  return w ? &*w : nullptr;
}

// A Centred row or column centres the window on the screen by its own size;
// the shadow is not counted.
void ScreenKit::OpenWindow(WindowSlot slot, const Window& window) {
  const size_t index = SlotIndex(slot);
  const WindowPlace& place = window.place;
  WindowFrame w;
  w.title = std::string(window.title.text);
  w.titleAlign = window.title.align;
  w.width = place.width;
  w.height = place.height;
  w.row = place.row.Or(CentredStart(place.height, kScreenRows));
  w.col = place.col.Or(CentredStart(place.width, kScreenCols));
  w.colour = window.colour;
  w.style = window.style;
  DrawFrame(screen(), w);
  if (w.HasShadow()) DrawShadow(screen(), w, static_cast<uint8_t>(shadowColour_));
  DrawTitle(screen(), w);
  if (w.HasTitleRow()) DrawDividerRow(screen(), w, w.TopRow() + 2, w.style.border, w.colour);
  windows_[index] = w;
  current_ = slot;
}

void ScreenKit::DropWindow(WindowSlot slot) {
  windows_[SlotIndex(slot)].reset();
  if (current_ == slot) current_.reset();
}

// Selecting an empty slot leaves no current window: printing then goes to the
// screen itself rather than into a window that is no longer there.
void ScreenKit::SelectWindow(WindowSlot slot) {
  current_ = windows_[SlotIndex(slot)] ? std::optional(slot) : std::nullopt;
}

void ScreenKit::PrintAt(const WindowFrame& w, ScreenPoint at, std::string_view text,
                        uint8_t colour) {
  const int screenRow = at.row;
  if (screenRow < w.TopRow() || screenRow > w.BottomRow()) return;
  int screenCol = at.col;
  while (!text.empty() && screenCol < w.LeftCol()) {  // cut what lies left of the window
    text.remove_prefix(1);
    ++screenCol;
  }
  const int room = w.InsideRight() - screenCol + 1;
  if (room <= 0) return;
  screen().PutText(screenRow, screenCol, text.substr(0, static_cast<size_t>(room)), colour);
}

void ScreenKit::PrintInWindow(std::string_view text, Position row, Position col) {
  const WindowFrame& w = CurrentWindow();
  const int windowRow = row.Or(w.CentreWindowRow());
  const int windowCol = col.Or(w.CentredColumn(static_cast<int>(text.size())));
  PrintAt(w, {w.ScreenRowOf(windowRow), w.col + windowCol}, text, w.colour);
}

void ScreenKit::SetWindowColour(uint8_t colour) {
  if (WindowFrame* w = CurrentWindowSlot()) w->colour = colour;
}

// Clears the work rows; a title row and its divider stay.
void ScreenKit::ClearWindow() {
  const WindowFrame& w = CurrentWindow();
  screen().Fill({w.WorkTop(), w.InsideLeft(), w.InsideWidth(), w.WorkRows()}, ' ', w.colour);
}

void ScreenKit::DrawDivider(int row, Border line) {
  const WindowFrame& w = CurrentWindow();
  DrawDividerRow(screen(), w, w.ScreenRowOf(row), line, w.colour);
}

void ScreenKit::OpenInfoLine(FieldPlace place, uint8_t colour) {
  WindowFrame line;
  line.row = place.row;
  line.col = place.col;
  line.width = place.width;
  line.height = 1;
  line.colour = colour;
  infoLine_ = line;
}

void ScreenKit::CloseInfoLine() { infoLine_.reset(); }

void ScreenKit::ShowInfo(std::string_view text) {
  if (!infoLine_) return;
  std::string shown(text.substr(0, static_cast<size_t>(std::max(infoLine_->width, 0))));
  shown.resize(static_cast<size_t>(std::max(infoLine_->width, 0)), ' ');
  screen().PutText(infoLine_->row, infoLine_->col, shown, infoLine_->colour);
}

}  // namespace vox
