#pragma once
// A toolkit on an in-memory machine whose screen shows the background
// pattern (character 176 in colour 15 on 15), as the program's screens do.

#include <gtest/gtest.h>

#include "screen/background_pattern.h"
#include "screen/screen_kit.h"
#include "support/fake_devices.h"
#include "support/keys.h"

namespace vox::test {

constexpr uint8_t kBackground = Attribute(Colour::White, Colour::White);

class ScreenKitTest : public ::testing::Test {
 protected:
  ScreenKitTest() {
    m.screen.Fill({1, 1, kScreenCols, kScreenRows}, kShadeChar, kBackground);
    kit.StartScreenKit(true, attr::kShadow);
    kit.SetInputStyle({.cursorAtStart = true, .replaceOnType = true});
  }

  void Press(std::initializer_list<KeyEvent> keys) {
    for (const KeyEvent& key : keys) m.keys.Press(key);
  }
  void Type(std::string_view text) { m.keys.Type(text); }

  FakeMachine m;
  ScreenKit kit{m.devices};
};

}  // namespace vox::test
