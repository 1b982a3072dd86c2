#include "platform/terminal/key_map.h"

#include <gtest/gtest.h>

namespace vox {
namespace {

// Characters as curses delivers them (function keys are checked end to end
// through a real terminal in terminal_session_test).
TEST(MapTerminalKey, CharactersBecomePcKeys) {
  struct Case {
    int code;
    std::optional<KeyEvent> key;
  };
  const Case cases[] = {
      {'a', KeyEvent::Plain('a')},
      {'\r', KeyEvent::Plain(ascii::kEnter)},
      {'\n', KeyEvent::Plain(ascii::kEnter)},
      {0x7F, KeyEvent::Plain(ascii::kBackspace)},
      {0x08, KeyEvent::Plain(ascii::kBackspace)},
      {'\t', KeyEvent::Plain(ascii::kTab)},
      {0x1B, KeyEvent::Plain(ascii::kEsc)},
      {0x10, KeyEvent::Plain(ascii::kCtrlP)},
      {0xE9, KeyEvent::Plain(0x82)},    // é
      {0xFC, KeyEvent::Plain(0x81)},    // ü
      {0x2591, KeyEvent::Plain(0xB0)},  // ░
      {0x20AC, std::nullopt},           // € has no PC byte
      {0x263A, std::nullopt},           // ☺ is a picture for byte 1, no key
      {0x2302, std::nullopt},           // ⌂ would be byte 127, Backspace
      {0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(MapTerminalKey(c.code, false), c.key) << c.code;
}

TEST(MapTerminalKey, UnknownFunctionKeysAreDropped) {
  EXPECT_EQ(MapTerminalKey(0, true), std::nullopt);
  EXPECT_EQ(MapTerminalKey(077777, true), std::nullopt);
}

}  // namespace
}  // namespace vox
