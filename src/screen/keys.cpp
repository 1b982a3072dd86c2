/*
 * Reduces a raw key event to a Key, then tests it against a set of exit keys. An event without a
 * Key, such as a letter or a click, therefore never ends a run.
 */
#include "screen/keys.h"

namespace vox {

std::optional<Key> KeyOf(const KeyEvent& event) {
  if (event.kind == KeyEvent::Kind::Extended) {
    // Needs consecutive scan codes for F1 to F10: kF1 + 2 gives FunctionKey(3), F3.
    if (event.code >= scan::kF1 && event.code <= scan::kF10)
      return FunctionKey(event.code - scan::kF1 + 1);
    if (event.code == scan::kShiftTab) return Key::ShiftTab;
    return std::nullopt;
  }
  if (event.kind == KeyEvent::Kind::Wake) return Key::Wake;
  if (event.kind != KeyEvent::Kind::Plain) return std::nullopt;
  switch (event.code) {
    case ascii::kEnter: return Key::Enter;
    case ascii::kTab: return Key::Tab;
    case ascii::kEsc: return Key::Esc;
    default: return std::nullopt;
  }
}

std::optional<Key> ExitKeyOf(const KeyEvent& event, KeySet exits) {
  const std::optional<Key> key = KeyOf(event);
  if (key && exits.Contains(*key)) return key;
  return std::nullopt;
}

}  // namespace vox
