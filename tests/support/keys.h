/*
 * Ready-made key events for test scripts, built in two ways. Keys with a character code go through
 * KeyEvent::Plain, while function, arrow and editing keys go through KeyEvent::Extended with a
 * scan code. The constants are inline, so every test file that includes them shares one
 * definition.
 */
#pragma once
#include "platform/terminal/key_event.h"

// Short names for scripted keys.
namespace vox::test::key {
inline KeyEvent F(int n) { return KeyEvent::Extended(scan::FKey(n)); }
inline const KeyEvent kEnter = KeyEvent::Plain(ascii::kEnter);
inline const KeyEvent kEsc = KeyEvent::Plain(ascii::kEsc);
inline const KeyEvent kTab = KeyEvent::Plain(ascii::kTab);
inline const KeyEvent kSpace = KeyEvent::Plain(' ');
inline const KeyEvent kBackspace = KeyEvent::Plain(ascii::kBackspace);
inline const KeyEvent kCtrlP = KeyEvent::Plain(ascii::kCtrlP);
// Shift+Tab is an extended key with its own scan code, not kTab with a modifier, so a script must
// name it separately.
inline const KeyEvent kShiftTab = KeyEvent::Extended(scan::kShiftTab);
inline const KeyEvent kUp = KeyEvent::Extended(scan::kUp);
inline const KeyEvent kDown = KeyEvent::Extended(scan::kDown);
inline const KeyEvent kLeft = KeyEvent::Extended(scan::kLeft);
inline const KeyEvent kRight = KeyEvent::Extended(scan::kRight);
inline const KeyEvent kPgUp = KeyEvent::Extended(scan::kPgUp);
inline const KeyEvent kPgDn = KeyEvent::Extended(scan::kPgDn);
inline const KeyEvent kHome = KeyEvent::Extended(scan::kHome);
inline const KeyEvent kEnd = KeyEvent::Extended(scan::kEnd);
inline const KeyEvent kIns = KeyEvent::Extended(scan::kIns);
inline const KeyEvent kDel = KeyEvent::Extended(scan::kDel);
}  // namespace vox::test::key
