#pragma once
// Keys and mouse clicks from the terminal. Everything curses has read is
// moved into a queue of its own, because input curses holds back (pushed
// back keys, the rest of an escape sequence) is invisible to poll().

#include <cwchar>
#include <deque>
#include <functional>
#include <optional>

#include "platform/keyboard.h"

namespace vox {

class TerminalKeyboard : public Keyboard {
 public:
  // onResize runs when the terminal reports a new size.
  explicit TerminalKeyboard(std::function<void()> onResize);

  std::optional<KeyEvent> ReadKey() override;
  void FlushKeys() override;

  // Reads all input curses has without waiting. True when keys are queued.
  bool Drain();
  void EnableMouse(bool enabled) { mouse_ = enabled; }
  // The terminal has been handed back: read nothing more from it.
  void Detach() { attached_ = false; }
  // The terminal is the program's again (another program had it meanwhile).
  void Attach() { attached_ = true; }

 private:
  struct Input {
    bool functionKey = false;  // get_wch said KEY_CODE_YES
    wint_t code = 0;
  };
  bool Read(Input& input);  // false: nothing more to read now
  void Take(const Input& input);
  void SkipSequenceRest(bool controlSequence);
  void TakeMouse();
  std::function<void()> onResize_;
  std::deque<KeyEvent> queue_;
  bool mouse_ = false;
  bool attached_ = true;
};

}  // namespace vox
