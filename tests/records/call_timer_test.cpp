#include "records/call_timer.h"

#include <gtest/gtest.h>

#include "screen/screen_kit.h"
#include "support/fake_devices.h"
#include "support/keys.h"

namespace vox {
namespace {

TEST(CallTimer, TheLengthFromStartToNow) {
  const struct {
    const char* start;
    const char* now;
    const char* length;
  } cases[] = {
      {"09:05:07", "09:05:07", "OO:OO:OO"},
      {"09:05:07", "09:07:20", "OO:O2:13"},
      {"10:00:00", "11:00:00", "O1:OO:OO"},
      {"23:59:30", "00:01:00", "OO:O1:3O"},  // across midnight
      {"08:00:00", "09:02:05", "O1:O2:O5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " to " + c.now);
    EXPECT_EQ(CallLengthText(c.start, c.now), c.length);
  }
}

// The timer loop shows the running length at row 25, column 14, once a
// second, sleeping in between; other letters do nothing, Q, q and Esc end it.
TEST(CallTimer, TheLoopRunsUntilEscQOrQ) {
  for (KeyEvent end : {test::key::kEsc, KeyEvent::Plain('Q'), KeyEvent::Plain('q')}) {
    test::FakeMachine machine;
    ScreenKit kit(machine.devices);
    CallRecord call;
    call.startTime = machine.clock.TimeText();
    machine.keys.Press(KeyEvent::Plain('x'), machine.clock.StartMs() + 2000);
    machine.keys.Press(end, machine.clock.StartMs() + 90500);
    int notesLine = 0;
    RunCallTimer(kit, call, notesLine);
    EXPECT_EQ(call.lengthText, "OO:O1:3O");
    EXPECT_EQ(machine.TextAt(25, 14, 8), "OO:O1:3O");
    EXPECT_EQ(machine.AttrAt(25, 14), attr::kWhiteOnBlue);
    EXPECT_LE(machine.waiter.Waits(), 92);  // one sleep per second and per key
    EXPECT_EQ(machine.keys.Remaining(), 0u);
  }
}

}  // namespace
}  // namespace vox
