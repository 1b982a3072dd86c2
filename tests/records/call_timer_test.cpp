#include "records/call_timer.h"

#include <gtest/gtest.h>

#include "records/date_time_texts.h"

#include "screen/screen_kit.h"
#include "support/fake_devices.h"
#include "support/keys.h"

namespace vox {
namespace {

// The length counts on the monotonic clock from the wall clock's second of
// the start: the timer moves on with the status-row clock, and a step of the
// wall clock (set back an hour for summer time) changes no call's length,
// while the start logged is the wall clock's.
TEST(CallTimer, TheLengthCountsOnTheMonotonicClock) {
  test::FakeMachine machine;
  machine.clock.AdvanceMs(700);  // within a second of the clock
  CallRecord call;
  StartCallRecord(machine.clock, call);
  EXPECT_EQ(call.startTime, "10:00:00");
  EXPECT_EQ(call.startDate, "12-30-2026");
  machine.clock.AdvanceMs(300);  // the clock's next second: the timer's too
  UpdateCallTimer(machine.screen, machine.clock, call);
  EXPECT_EQ(call.lengthText, "OO:OO:O1");
  machine.clock.StepWallClockMs(int64_t{-3600} * 1000);
  machine.clock.AdvanceSeconds(3724);
  UpdateCallTimer(machine.screen, machine.clock, call);
  EXPECT_EQ(call.lengthText, "O1:O2:O5");
  EXPECT_EQ(TimeText(machine.clock), "10:02:05");  // an hour back on the wall
}

// The timer loop shows the running length at row 25, column 14, once a
// second, sleeping in between; other letters do nothing, Q, q and Esc end it.
TEST(CallTimer, TheLoopRunsUntilEscQOrQ) {
  for (KeyEvent end : {test::key::kEsc, KeyEvent::Plain('Q'), KeyEvent::Plain('q')}) {
    test::FakeMachine machine;
    ScreenKit kit(machine.devices);
    CallRecord call;
    StartCallRecord(machine.clock, call);
    machine.keys.Press(KeyEvent::Plain('x'), machine.clock.StartMs() + 2000);
    machine.keys.Press(end, machine.clock.StartMs() + 90500);
    int notesLine = 0;
    RunCallTimer(kit, call, notesLine);
    EXPECT_EQ(call.lengthText, "OO:O1:3O");
    EXPECT_EQ(machine.TextAt({25, 14}, 8), "OO:O1:3O");
    EXPECT_EQ(machine.AttrAt(25, 14), attr::kWhiteOnBlue);
    EXPECT_LE(machine.waiter.Waits(), 92);  // one sleep per second and per key
    EXPECT_EQ(machine.keys.Remaining(), 0u);
  }
}

}  // namespace
}  // namespace vox
