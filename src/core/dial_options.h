#pragma once
// The three per-call toggles: keypad tones (F8), credit card (F9), dial
// prefix (F10); stored as the last three values of the settings file (0 or
// 1).

namespace vox {

struct DialOptions {
  bool keypadTones = false;
  bool cardCall = false;
  bool prefixCall = false;
};

}  // namespace vox
