// Taking a call from the call progress screen, timing it, typing notes and
// ending it; and timing a call that came in from outside.

#include <gtest/gtest.h>

#include "records/date_time_texts.h"

#include <string>

#include "call_fixture.h"

namespace vox::test {
namespace {

using sim::DialOutcome;

// Moves the fake clock on to the given time of day of the same day.
void SetTimeOfDay(CallShell& shell, int hour, int minute, int second) {
  FakeClock& clock = shell.machine.clock;
  const int64_t startOfDayMs = int64_t{10} * 3600 * 1000;  // the fake clock starts at 10:00:00
  const int64_t secondOfDay = hour * 3600 + minute * 60 + second;
  clock.SetNowMs(clock.StartMs() + secondOfDay * 1000 - startOfDayMs);
}

// A call taken at 23:59:29 (its start counts after the hang-up command's
// second) and ended at 00:01:00, with notes typed on lines 1 and 3 during it.
TEST(TakenCall, ACallAcrossMidnightKeepsItsStartLengthAndNotes) {
  CallShell shell(DialRules('0', DialOutcome::Nothing));
  shell.StartWithList(3);
  shell.When([&] { return shell.StatusShows(kLiftPhone); },
             [&] {
               SetTimeOfDay(shell, 23, 59, 29);
               shell.PressNow(key::kEnter);
             });
  shell.When([&] { return shell.program.callRecord.lengthText == "OO:OO:1O"; },
             [&] {
               shell.PressNow(key::F(5));
               for (char c : std::string("Ask for Tom.")) shell.PressNow(KeyEvent::Plain(c));
               shell.PressNow(key::kDown);
               shell.PressNow(key::kDown);
               for (char c : std::string("Call back Monday.")) shell.PressNow(KeyEvent::Plain(c));
               shell.PressNow(key::F(1));
             });
  shell.When([&] { return TimeText(shell.machine.clock) == "00:01:00"; },
             [&] { shell.PressNow(key::kEsc); });
  shell.When([&] { return FinalNotesShown(shell); },
             [&] {
               EXPECT_EQ(
                   shell.ColumnOf(2,
                                  "Type any notes.  Press F1 to save/end call.  Call's length "
                                  "was: OO:O1:3O"),
                   5);  // centred
               EXPECT_EQ(shell.At(4, 3, 12), "Ask for Tom.");
               EXPECT_EQ(shell.At(6, 3, 17), "Call back Monday.");
               EXPECT_EQ(shell.Attr(5, 3), attr::kBlackOnGrey);
               shell.PressNow(key::F(1));
             });
  shell.Press(key::kEnter);
  ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::LogCall));

  const CallRecord& call = shell.program.callRecord;
  EXPECT_EQ(call.startDate, "12-30-2026");
  EXPECT_EQ(call.startTime, "23:59:30");
  EXPECT_EQ(call.lengthText, "OO:O1:3O");
  EXPECT_EQ(call.noteLines[0], "Ask for Tom.");
  EXPECT_EQ(call.noteLines[1], "");
  EXPECT_EQ(call.noteLines[2], "Call back Monday.");
  for (int n = 3; n < kNoteLineCount; ++n) EXPECT_EQ(call.noteLines[n], "") << n;
  EXPECT_EQ(call.label, "Adams");
  EXPECT_EQ(call.shownName, "Adams");
  EXPECT_EQ(call.note, "Note of Adams");
  EXPECT_EQ(call.number, "555-0110");
  EXPECT_FALSE(call.cardUsed);
  EXPECT_EQ(call.entryIndex, 1);
  EXPECT_EQ(call.queueMark, 0);
  // Taking the call hung the modem up and closed the port.
  EXPECT_EQ(shell.ModemLines().back(), "ATH0");
  EXPECT_EQ(shell.program.call.link, nullptr);
}

// The timer starts at OO:OO:OO when the timer window is shown and reads
// OO:OO:O1 a second later; with hang-up suppression no hang-up command is
// sent, and the port is closed all the same.
TEST(TakenCall, TakingTheCallClosesThePortWithOrWithoutTheHangUpCommand) {
  for (bool suppressed : {false, true}) {
    SCOPED_TRACE(suppressed ? "/H" : "hang-up command");
    CallShell shell(DialRules('0', DialOutcome::Nothing));
    shell.StartWithList(3);
    shell.program.state.hangUpSuppressed = suppressed;
    shell.When([&] { return shell.StatusShows(kLiftPhone); }, [&] { shell.PressNow(key::kEnter); });
    shell.StopWhen([&] { return shell.program.callRecord.lengthText == "OO:OO:O1"; });
    shell.Press(key::kEnter);
    EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));

    EXPECT_EQ(shell.ModemLines().back(), suppressed ? "ATDT5550110" : "ATH0");
    EXPECT_EQ(shell.program.call.link, nullptr);
    EXPECT_FALSE(shell.modem.OffHook());
    auto timer = std::find(shell.statuses.begin(), shell.statuses.end(), " Call timer: OO:OO:OO");
    ASSERT_NE(timer, shell.statuses.end());
    ASSERT_NE(timer + 1, shell.statuses.end());
    EXPECT_EQ(timer[1], " Call timer: OO:OO:O1");
    EXPECT_EQ(shell.ColumnOf(19, "Press F5 to take notes."), 12);
    EXPECT_EQ(shell.ColumnOf(20, "Press ESC when your call is done."), 7);
    EXPECT_EQ(shell.At(10, 38, 5), "Adams");  // the call window stays
  }
}

// "Begin call timer" in the options menu: the call window of an incoming
// call, the timer; other letters do nothing, q ends the call like Esc.
TEST(TakenCall, AnIncomingCallIsTimedWithoutTheModem) {
  CallShell shell;
  shell.StartWithList(3);
  shell.When([&] { return shell.program.callRecord.lengthText == "OO:OO:O3"; },
             [&] {
               EXPECT_EQ(shell.At(10, 3, 75), std::string(75, ' '));
               EXPECT_EQ(shell.ColumnOf(11, "- No Description -"), 31);
               EXPECT_EQ(shell.ColumnOf(12, "Incoming call"), 34);
               shell.PressNow(KeyEvent::Plain('x'));
             });
  shell.When([&] { return shell.program.callRecord.lengthText == "OO:OO:O5"; },
             [&] { shell.PressNow(KeyEvent::Plain('q')); });
  shell.When([&] { return FinalNotesShown(shell); }, [&] { shell.PressNow(key::F(1)); });
  shell.Press({key::F(1), KeyEvent::Plain('b'), key::kEnter});
  ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::LogCall));

  const CallRecord& call = shell.program.callRecord;
  EXPECT_EQ(call.label, "Incoming call");
  EXPECT_EQ(call.number, "Incoming call");
  EXPECT_EQ(call.shownName, "");
  EXPECT_EQ(call.note, "");
  EXPECT_FALSE(call.cardUsed);
  EXPECT_EQ(call.entryIndex, 0);
  EXPECT_EQ(call.queueMark, 0);
  EXPECT_EQ(call.lengthText, "OO:OO:O5");
  EXPECT_EQ(shell.connector.Opens(), 0);
}

// The label of a list call is the entry's name as held, all 36 characters
// of it; the log marks only longer labels (a typed number of 40 characters)
// as cut.
TEST(TakenCall, LabelsOf36And40CharactersReachTheLog) {
  const std::string name36 = "Thirty-Six Character Name Goes Here.";
  const std::string label40 = "1234567890123456789012345678901234567890";
  ASSERT_EQ(name36.size(), 36u);
  for (const std::string& label : {name36, label40}) {
    SCOPED_TRACE(label);
    CallShell shell(DialRules('0', DialOutcome::Nothing));
    shell.StartWithList({{name36, "", "555-0110", 0}});
    shell.When([&] { return shell.StatusShows(kLiftPhone); },
               [&] {
                 // A typed number is labelled by its composed text.
                 if (label != name36) shell.program.callRecord.label = label;
                 shell.PressNow(key::kEnter);
               });
    shell.When([&] { return shell.program.callRecord.lengthText == "OO:OO:O2"; },
               [&] { shell.PressNow(key::kEsc); });
    shell.When([&] { return FinalNotesShown(shell); }, [&] { shell.PressNow(key::F(1)); });
    shell.Press(key::kEnter);
    EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));

    EXPECT_EQ(shell.program.callRecord.label, label);
    std::string log = shell.dir.Read("vxtr.log");
    size_t line = log.find("\r\n\r\n");
    ASSERT_NE(line, std::string::npos) << log;
    std::string callLine = log.substr(line + 4, 78);
    EXPECT_EQ(callLine.substr(0, 36), label.substr(0, 36));
    EXPECT_EQ(callLine[38], label.size() > 36 ? '>' : ' ');
  }
}

}  // namespace
}  // namespace vox::test
