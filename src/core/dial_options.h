#pragma once
// The three per-call toggles: keypad tones (F8), credit card (F9), dial
// prefix (F10). Each 0 (off) or 1 (on); stored as the last three values of
// the settings file.

namespace vox {

struct DialOptions {
  int keypadTones = 0;
  int cardCall = 0;
  int prefixCall = 0;
};

}  // namespace vox
