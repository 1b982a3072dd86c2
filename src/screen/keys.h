#pragma once
// The keys that end a pick list, an input line or a form, and sets of them.

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "platform/terminal/key_event.h"

namespace vox {

// Wake: the wait for a key was ended by the screen kit's wake source (see
// ScreenKit::SetWakeSource); a run ends on it only when it is an exit key.
enum class Key : uint8_t {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  Enter,
  Tab,
  ShiftTab,
  Esc,
  Wake
};

// F1..F10 by number (1 to 10).
constexpr Key FunctionKey(int n) { return static_cast<Key>(static_cast<int>(Key::F1) + n - 1); }

class KeySet {
 public:
  constexpr KeySet() = default;
  constexpr KeySet(std::initializer_list<Key> keys) {
    for (Key key : keys) bits_ |= Bit(key);
  }

  constexpr bool Contains(Key key) const { return (bits_ & Bit(key)) != 0; }
  constexpr KeySet With(Key key) const {
    KeySet more = *this;
    more.bits_ |= Bit(key);
    return more;
  }

 private:
  static constexpr uint32_t Bit(Key key) { return uint32_t{1} << static_cast<int>(key); }
  uint32_t bits_ = 0;
};

// The key the event is, when it is one of these keys (mouse clicks and
// other keys are none).
std::optional<Key> KeyOf(const KeyEvent& event);

// The key the event is, when it is one of the set.
std::optional<Key> ExitKeyOf(const KeyEvent& event, KeySet exits);

}  // namespace vox
