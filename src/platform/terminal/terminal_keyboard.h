#pragma once
// Keys and mouse clicks from the terminal. Everything curses has read is
// moved into a queue of its own, because input curses holds back (pushed
// back keys, the rest of an escape sequence) is invisible to poll().

#include <cwchar>
#include <deque>
#include <functional>
#include <optional>

#include "platform/terminal/escape_sequence_filter.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/typed_character_decoder.h"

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
  bool Read(TerminalInput& input);  // false: nothing more to read now
  void Take(const TerminalInput& input);
  void TakeMouse();
  std::function<void()> onResize_;
  // Keys come from curses byte by byte (its own decoding throws away every
  // byte read with a bad one) and are made into characters here.
  TypedCharacterDecoder decoder_;
  std::deque<wint_t> characters_;
  std::deque<KeyEvent> queue_;
  bool mouse_ = false;
  bool attached_ = true;
};

}  // namespace vox
