#pragma once
// One keyboard or mouse event, in the PC's terms: a plain key is its code page
// 437 byte; an extended key is the second code of the PC's two-code sequence
// (the scan code: F5 is extended 63).

#include <cstdint>

namespace vox {

namespace scan {
constexpr uint8_t kF1 = 59;  // F1..F10 are 59..68
constexpr uint8_t kF10 = 68;
constexpr uint8_t kHome = 71;
constexpr uint8_t kUp = 72;
constexpr uint8_t kPgUp = 73;
constexpr uint8_t kLeft = 75;
constexpr uint8_t kRight = 77;
constexpr uint8_t kEnd = 79;
constexpr uint8_t kDown = 80;
constexpr uint8_t kPgDn = 81;
constexpr uint8_t kIns = 82;
constexpr uint8_t kDel = 83;
constexpr uint8_t kShiftTab = 15;
constexpr uint8_t FKey(int n) { return static_cast<uint8_t>(kF1 + n - 1); }
}  // namespace scan

namespace ascii {
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kCtrlP = 16;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kRubout = 127;  // what many terminals send for Backspace
}  // namespace ascii

struct KeyEvent {
  // Wake is no key: something besides the keyboard (a phone that rings)
  // asks for the program's attention while it waits for a key.
  enum class Kind : uint8_t { Plain, Extended, Click, DoubleClick, Wake };
  Kind kind = Kind::Plain;
  uint8_t code = 0;  // the byte (Plain) or the scan code (Extended)
  int row = 0;       // 1-based screen cell of a click
  int col = 0;

  static KeyEvent Plain(uint8_t c) { return {Kind::Plain, c, 0, 0}; }
  static KeyEvent Extended(uint8_t s) { return {Kind::Extended, s, 0, 0}; }
  static KeyEvent Click(int r, int c) { return {Kind::Click, 0, r, c}; }
  static KeyEvent DoubleClick(int r, int c) { return {Kind::DoubleClick, 0, r, c}; }
  static KeyEvent Wake() { return {Kind::Wake, 0, 0, 0}; }

  bool IsPlain(uint8_t c) const { return kind == Kind::Plain && code == c; }
  bool IsExtended(uint8_t s) const { return kind == Kind::Extended && code == s; }
  bool IsMouse() const { return kind == Kind::Click || kind == Kind::DoubleClick; }
  bool operator==(const KeyEvent&) const = default;
};

}  // namespace vox
