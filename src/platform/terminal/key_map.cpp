/*
 * Sorts a curses code by its functionKey flag: function keys go through a switch, characters
 * through the Enter and Backspace rules, then ASCII, then the code page 437 conversion. Both paths
 * give nullopt for what they cannot map. The keypad table stands apart, and the mapping never
 * consults it.
 */
#include "platform/terminal/key_map.h"

#include "platform/terminal/curses_api.h"
#include "platform/text/cp437.h"

namespace vox {

namespace {

std::optional<KeyEvent> MapFunctionKey(int code) {
  // KEY_F(n) is KEY_F0 + n, so the difference is the key's number: F5 gives 59 + 5 - 1 = 63.
  if (code >= KEY_F(1) && code <= KEY_F(10)) return KeyEvent::Extended(scan::FKey(code - KEY_F0));
  switch (code) {
    case KEY_UP: return KeyEvent::Extended(scan::kUp);
    case KEY_DOWN: return KeyEvent::Extended(scan::kDown);
    case KEY_LEFT: return KeyEvent::Extended(scan::kLeft);
    case KEY_RIGHT: return KeyEvent::Extended(scan::kRight);
    case KEY_PPAGE: return KeyEvent::Extended(scan::kPgUp);
    case KEY_NPAGE: return KeyEvent::Extended(scan::kPgDn);
    case KEY_HOME: return KeyEvent::Extended(scan::kHome);
    case KEY_END: return KeyEvent::Extended(scan::kEnd);
    case KEY_IC: return KeyEvent::Extended(scan::kIns);
    case KEY_DC: return KeyEvent::Extended(scan::kDel);
    case KEY_BTAB: return KeyEvent::Extended(scan::kShiftTab);
    case KEY_BACKSPACE: return KeyEvent::Plain(ascii::kBackspace);
    case KEY_ENTER: return KeyEvent::Plain(ascii::kEnter);
    default: return std::nullopt;
  }
}

std::optional<KeyEvent> MapCharacter(int code) {
  switch (code) {
    case '\n':
    case '\r': return KeyEvent::Plain(ascii::kEnter);
    case 0x7F:
    case 0x08: return KeyEvent::Plain(ascii::kBackspace);
    default: break;
  }
  if (code > 0 && code < 0x7F) return KeyEvent::Plain(static_cast<uint8_t>(code));
  // Stopped before the cast below, which would turn a negative code into a huge character.
  if (code < 0) return std::nullopt;
  // A character typed on a Unicode keyboard: its PC byte, where there is one.
  // Bytes below 32 stand for the PC's pictures here, which no key types.
  auto byte = UnicodeToCp437(static_cast<char32_t>(code));
  // Bytes under 0x80 are refused, as ASCII was settled above; é (U+00E9) passes as 0x82.
  if (!byte || *byte < 0x80) return std::nullopt;
  return KeyEvent::Plain(*byte);
}

constexpr KeypadSequence kKeypad[] = {
    {"\033Op", '0'}, {"\033Oq", '1'}, {"\033Or", '2'},  {"\033Os", '3'}, {"\033Ot", '4'},
    {"\033Ou", '5'}, {"\033Ov", '6'}, {"\033Ow", '7'},  {"\033Ox", '8'}, {"\033Oy", '9'},
    {"\033Oj", '*'}, {"\033Ok", '+'}, {"\033Ol", ','},  {"\033Om", '-'}, {"\033On", '.'},
    {"\033Oo", '/'}, {"\033OX", '='}, {"\033OM", '\r'},
};

}  // namespace

std::span<const KeypadSequence> KeypadSequences() { return kKeypad; }

std::optional<KeyEvent> MapTerminalKey(int code, bool functionKey) {
  // The flag has to decide, because key codes and characters share numbers: 259 is KEY_UP as a
  // function key but ă as a character.
  return functionKey ? MapFunctionKey(code) : MapCharacter(code);
}

}  // namespace vox
