/*
 * Input passes through stages, each with its own queue: bytes from curses become characters, the
 * terminal's identity answers are taken out, unknown escape sequences are dropped, and what
 * remains is mapped to key events. A stage empties its queue before it asks the one before it,
 * which keeps keys in typed order. Resizes and mouse events take the same path, so they are
 * handled only while input is being drained.
 */
#include "platform/terminal/terminal_keyboard.h"

#include <utility>

#include "platform/terminal/curses_api.h"
#include "platform/terminal/key_map.h"
#include "platform/terminal/screen_placement.h"
#include "platform/terminal/window_size.h"

namespace vox {

TerminalKeyboard::TerminalKeyboard(std::function<void()> onResize, Clock* clock,
                                   std::optional<int64_t> askedAtMs,
                                   std::function<void()> onRepeatsAnyGlyph)
    : onResize_(std::move(onResize)),
      clock_(clock),
      identity_(askedAtMs),
      onRepeatsAnyGlyph_(std::move(onRepeatsAnyGlyph)) {}

void TerminalKeyboard::TakeMouse() {
  MEVENT event{};
  if (getmouse(&event) != OK) return;
  // Where the screen stands in the window now; a click beside it is ignored.
  const auto [rows, cols] = TerminalWindowSize();
  std::optional<ScreenCell> cell = PlaceScreen(rows, cols).CellAt({.row = event.y, .col = event.x});
  if (!cell) return;
  if (event.bstate & BUTTON1_DOUBLE_CLICKED) {
    queue_.push_back(KeyEvent::DoubleClick(cell->row, cell->col));
  } else if (event.bstate & BUTTON1_CLICKED) {
    queue_.push_back(KeyEvent::Click(cell->row, cell->col));
  }
}

bool TerminalKeyboard::ScreenShown() const {
  const auto [rows, cols] = TerminalWindowSize();
  return PlaceScreen(rows, cols).Fits();
}

bool TerminalKeyboard::Read(TerminalInput& input) {
  while (characters_.empty()) {
    if (!attached_) return false;
    const int code = wgetch(stdscr);
    if (code == ERR) return false;
    // A byte is at most 255 and curses' own key codes start at KEY_MIN, 257, so one comparison
    // tells them apart.
    if (code >= KEY_MIN) {
      input.functionKey = true;
      input.code = static_cast<wint_t>(code);
      return true;
    }
    // A byte may complete no character yet, hence the loop.
    decoder_.Push(static_cast<unsigned char>(code), characters_);
  }
  input.functionKey = false;
  input.code = characters_.front();
  characters_.pop_front();
  return true;
}

bool TerminalKeyboard::NextInput(TerminalInput& input) {
  const bool repeatedBefore = identity_.RepeatsAnyGlyph();
  TerminalInput raw;
  while (inputs_.empty()) {
    // Without a clock the time stays 0. With askedAtMs also 0, a held Esc would wait for 500 and
    // not expire, so a caller that passes askedAtMs must pass a clock too.
    const int64_t now = clock_ ? clock_->NowMs() : 0;
    if (!Read(raw)) {
      identity_.Expire(now, inputs_);
      break;
    }
    identity_.Feed(raw, now, inputs_);
  }
  // Comparing with the state on entry makes the callback run once, even when the answer leaves no
  // input to return.
  if (!repeatedBefore && identity_.RepeatsAnyGlyph() && onRepeatsAnyGlyph_) onRepeatsAnyGlyph_();
  if (inputs_.empty()) return false;
  input = inputs_.front();
  inputs_.pop_front();
  return true;
}

void TerminalKeyboard::Take(const TerminalInput& input) {
  if (input.functionKey && input.code == KEY_RESIZE) {
    onResize_();
  } else if (input.functionKey && input.code == KEY_MOUSE) {
    if (mouse_) TakeMouse();
  } else if (auto key = MapTerminalKey(static_cast<int>(input.code), input.functionKey)) {
    // Checked after mapping, so resizes still get through and unmapped input rings no bell.
    if (refuse_ && !ScreenShown()) return refuse_();
    queue_.push_back(*key);
  }
}

// Keys whose sequence the terminal description lacks are dropped whole (see
// FilterEscapeSequences).
bool TerminalKeyboard::Drain() {
  FilterEscapeSequences([this](TerminalInput& input) { return NextInput(input); },
                        [this](const TerminalInput& input) { Take(input); });
  return !queue_.empty();
}

std::optional<KeyEvent> TerminalKeyboard::ReadKey() {
  if (queue_.empty()) Drain();
  if (queue_.empty()) return std::nullopt;
  KeyEvent key = queue_.front();
  queue_.pop_front();
  return key;
}

void TerminalKeyboard::FlushKeys() {
  // Draining first lets a waiting resize or identity answer take effect before the rest is thrown
  // away.
  Drain();
  queue_.clear();
  characters_.clear();
  inputs_.clear();
  if (attached_) flushinp();
}

}  // namespace vox
