/*
 * Moves the input curses holds into a queue of key events. Drain hands Read and Take to
 * FilterEscapeSequences, and Take turns input into a resize callback, a mouse click or a mapped
 * key. ReadKey drains only when the queue is empty. After Detach nothing more is read from curses,
 * but events already queued still come out.
 */
#include "platform/terminal_keyboard.h"

#include <utility>

#include "platform/curses_api.h"
#include "platform/key_map.h"
#include "platform/text_screen.h"

namespace vox {

TerminalKeyboard::TerminalKeyboard(std::function<void()> onResize)
    : onResize_(std::move(onResize)) {}

void TerminalKeyboard::TakeMouse() {
  MEVENT event{};
  if (getmouse(&event) != OK) return;
  int row = event.y + 1;
  int col = event.x + 1;
  // Clicks beyond the 80 x 25 screen are dropped, as a larger window can report them.
  if (row < 1 || col < 1 || row > kScreenRows || col > kScreenCols) return;
  if (event.bstate & BUTTON1_DOUBLE_CLICKED) {
    queue_.push_back(KeyEvent::DoubleClick(row, col));
  } else if (event.bstate & BUTTON1_CLICKED) {
    queue_.push_back(KeyEvent::Click(row, col));
  }
}

bool TerminalKeyboard::Read(TerminalInput& input) {
  if (!attached_) return false;
  int result = wget_wch(stdscr, &input.code);
  if (result == ERR) return false;
  input.functionKey = result == KEY_CODE_YES;
  return true;
}

void TerminalKeyboard::Take(const TerminalInput& input) {
  if (input.functionKey && input.code == KEY_RESIZE) {
    onResize_();
  } else if (input.functionKey && input.code == KEY_MOUSE) {
    if (mouse_) TakeMouse();
  } else if (auto key = MapTerminalKey(static_cast<int>(input.code), input.functionKey)) {
    queue_.push_back(*key);
  }
}

// Keys whose sequence the terminal description lacks are dropped whole (see
// FilterEscapeSequences).
bool TerminalKeyboard::Drain() {
  FilterEscapeSequences([this](TerminalInput& input) { return Read(input); },
                        [this](const TerminalInput& input) { Take(input); });
  // Also true for keys left from an earlier call.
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
  // Draining first lets a resize waiting among the keys reach onResize_ before the keys are thrown
  // away.
  Drain();
  queue_.clear();
  if (attached_) flushinp();
}

}  // namespace vox
