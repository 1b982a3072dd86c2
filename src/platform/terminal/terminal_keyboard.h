#pragma once
// Keys and mouse clicks from the terminal. Everything curses has read is
// moved into a queue of its own, because input curses holds back (pushed
// back keys, the rest of an escape sequence) is invisible to poll().

#include <cwchar>
#include <deque>
#include <functional>
#include <optional>

#include "platform/process/clock.h"
#include "platform/terminal/escape_sequence_filter.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal_identity.h"
#include "platform/terminal/typed_character_decoder.h"

namespace vox {

class TerminalKeyboard : public Keyboard {
 public:
  // onResize runs when the terminal reports a new size. The terminal's
  // answer to the identity question (asked at askedAtMs, if it was) is
  // taken out of the input; onRepeatsAnyGlyph runs when it says the
  // terminal repeats any glyph.
  TerminalKeyboard(std::function<void()> onResize, Clock* clock = nullptr,
                   std::optional<int64_t> askedAtMs = std::nullopt,
                   std::function<void()> onRepeatsAnyGlyph = {});
  // refuse runs for a key typed while the window is too small for the
  // screen, which the user cannot see: the key is dropped (the terminal's
  // bell rings) rather than acted on unseen.
  void RefuseKeysUnseenWith(std::function<void()> refuse) { refuse_ = std::move(refuse); }

  std::optional<KeyEvent> ReadKey() override;
  void FlushKeys() override;

  // Reads all input curses has without waiting. True when keys are queued.
  bool Drain();
  void EnableMouse(bool enabled) { mouse_ = enabled; }
  // The terminal has been handed back: read nothing more from it.
  void Detach() { attached_ = false; }
  // The terminal is the program's again (another program had it meanwhile).
  void Attach() { attached_ = true; }
  // When the start of a split identity answer is given up on and read as
  // keys: the waiter wakes then. nullopt: nothing is held.
  std::optional<int64_t> WakeMs() const { return identity_.WakeMs(); }

 private:
  bool Read(TerminalInput& input);       // false: nothing more to read now
  bool NextInput(TerminalInput& input);  // Read, without the identity answers
  void Take(const TerminalInput& input);
  void TakeMouse();
  bool ScreenShown() const;  // the window holds the whole screen
  std::function<void()> onResize_;
  // Keys come from curses byte by byte (its own decoding throws away every
  // byte read with a bad one) and are made into characters here.
  TypedCharacterDecoder decoder_;
  std::deque<wint_t> characters_;
  std::deque<KeyEvent> queue_;
  Clock* clock_;
  IdentityAnswers identity_;
  std::deque<TerminalInput> inputs_;  // read and no part of an answer
  std::function<void()> onRepeatsAnyGlyph_;
  std::function<void()> refuse_;
  bool mouse_ = false;
  bool attached_ = true;
};

}  // namespace vox
