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
  if (row < 1 || col < 1 || row > kScreenRows || col > kScreenCols) return;
  if (event.bstate & BUTTON1_DOUBLE_CLICKED) {
    queue_.push_back(KeyEvent::DoubleClick(row, col));
  } else if (event.bstate & BUTTON1_CLICKED) {
    queue_.push_back(KeyEvent::Click(row, col));
  }
}

bool TerminalKeyboard::Drain() {
  while (attached_) {
    wint_t code = 0;
    int result = wget_wch(stdscr, &code);
    if (result == ERR) break;
    bool functionKey = result == KEY_CODE_YES;
    if (functionKey && code == KEY_RESIZE) {
      onResize_();
    } else if (functionKey && code == KEY_MOUSE) {
      if (mouse_) TakeMouse();
    } else if (auto key = MapTerminalKey(static_cast<int>(code), functionKey)) {
      queue_.push_back(*key);
    }
  }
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
  Drain();
  queue_.clear();
  if (attached_) flushinp();
}

}  // namespace vox
