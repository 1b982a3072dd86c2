#include "screen/key_wait.h"

#include <gtest/gtest.h>

#include "support/fake_devices.h"
#include "support/keys.h"

namespace vox::test {
namespace {

TEST(KeyWait, TypedAheadKeysAndClicksAsTheOptionsSay) {
  const KeyEvent ahead = KeyEvent::Plain('a');
  const KeyEvent click = KeyEvent::Click(5, 5);
  const KeyEvent later = KeyEvent::Plain('b');
  struct Case {
    const char* name;
    KeyWaitOptions options;
    KeyEvent answer;
  } cases[] = {
      {"typed-ahead dropped, a later click answers", {}, click},
      {"typed-ahead kept", {.dropTypedAhead = false}, ahead},
      {"clicks passed over", {.clickAnswers = false}, later},
  };
  for (const Case& c : cases) {
    FakeMachine m;
    m.keys.Press(ahead);
    m.keys.PressAt(m.clock.StartMs() + 3000, click);
    m.keys.PressAt(m.clock.StartMs() + 5000, later);
    EXPECT_EQ(WaitForKey(m.devices, c.options), c.answer) << c.name;
  }
}

// Clicks passed over in the middle of a second, and the key itself, wake the
// wait with the second unchanged: nothing new for the clock.
TEST(KeyWait, EachSecondIsCalledOnceASecondUntilTheKey) {
  FakeMachine m;
  m.keys.PressAt(m.clock.StartMs() + 2100, KeyEvent::Click(5, 5));
  m.keys.PressAt(m.clock.StartMs() + 2100, KeyEvent::Click(6, 5));
  m.keys.PressAt(m.clock.StartMs() + 2600, KeyEvent::Click(7, 5));
  m.keys.PressAt(m.clock.StartMs() + 4200, key::kEsc);
  int calls = 0;
  EXPECT_EQ(WaitForKey(m.devices, {.clickAnswers = false, .eachSecond = [&] { ++calls; }}),
            key::kEsc);
  EXPECT_EQ(calls, 5);  // at 0, 1, 2, 3 and 4 seconds
  EXPECT_EQ(m.clock.ElapsedMs(), 4200);
}

}  // namespace
}  // namespace vox::test
