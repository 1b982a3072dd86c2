// Touch tones from the keyboard during a call, against the simulated modem:
// the box a digit opens, the tones' dial command, the call counting as
// started from the box, and the ways out of it.

#include <gtest/gtest.h>

#include "records/date_time_texts.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "call_fixture.h"

namespace vox::test {
namespace {

using sim::DialOutcome;

const std::string kCallTimer = " Call timer: OO:OO:OO";

bool BoxShown(const CallShell& shell) {
  return shell.Row(19).find(" Press keypad keys. Then hit ENTER.") != std::string::npos;
}
// The help window of a call that has started.
bool StartedHelpShown(const CallShell& shell) {
  return shell.At(19, 4, 22) == "- Press ESC to cancel.";
}
// The command lines after the list entry's dial command (ATDT5550110;).
std::vector<std::string> AfterTheDial(const std::vector<std::string>& lines) {
  auto dial = std::find(lines.begin(), lines.end(), "ATDT5550110;");
  return dial == lines.end() ? lines : std::vector<std::string>(dial + 1, lines.end());
}

// A list call with keypad tones on, whose dial gives no result: the call
// progress screen waits.
void StartKeypadCall(CallShell& shell) {
  shell.StartWithList(3);
  shell.program.settings.options.keypadTones = true;
  shell.Press(key::kEnter);
}

// Opens the box with 7 when the call progress screen first shows; gives the
// time of day it opened at.
void PressSevenOnTheProgressScreen(CallShell& shell, std::string& openedAt) {
  shell.When([&shell] { return shell.StatusShows(kCallTimer) && !shell.program.call.callStarted; },
             [&shell, &openedAt] {
               openedAt = TimeText(shell.machine.clock);
               shell.PressNow(KeyEvent::Plain('7'));
             });
}

// 7, Enter: the box holds 7, the modem receives ATDT7; and CR and sends the
// tone, the help window shows the call started, the timer counts from the
// box; the call taken later keeps that start, not the time of Enter.
TEST(KeypadTones, TheFirstTonesStartTheCallAndItsTimer) {
  CallShell shell(DialRules('0', DialOutcome::Nothing));
  StartKeypadCall(shell);
  std::string openedAt, takenAt;
  PressSevenOnTheProgressScreen(shell, openedAt);
  shell.When([&] { return BoxShown(shell); },
             [&] {
               EXPECT_EQ(shell.Attr(19, 6), attr::kWhiteOnBlue);
               EXPECT_EQ(shell.At(20, 7, 34), "7" + std::string(33, ' '));
               EXPECT_EQ(shell.Attr(20, 7), attr::kBlackOnGrey);
               EXPECT_TRUE(shell.program.call.callStarted);
               EXPECT_EQ(shell.program.callRecord.startTime, openedAt);
               shell.PressNow(key::kEnter);
             });
  shell.When([&] { return StartedHelpShown(shell); },
             [&] {
               EXPECT_EQ(shell.Attr(18, 4), attr::kYellowOnBlue);  // the first help line in yellow
               EXPECT_EQ(shell.ModemLines().back(), "ATDT7;");
               EXPECT_EQ(shell.modem.TonesSent(), "7");
             });
  shell.When([&] { return shell.program.callRecord.lengthText == "OO:OO:O5"; },
             [&] {
               EXPECT_EQ(shell.At(25, 14, 8), "OO:OO:O5");  // on the status row
               takenAt = TimeText(shell.machine.clock);
               shell.PressNow(key::kEnter);
             });
  shell.When([&] { return shell.program.callRecord.lengthText == "OO:OO:O9"; },
             [&] { shell.PressNow(key::kEsc); });
  shell.When([&] { return FinalNotesShown(shell); }, [&] { shell.PressNow(key::F(1)); });
  ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::LogCall));

  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_NE(takenAt, openedAt);
  EXPECT_EQ(shell.program.callRecord.startTime, openedAt);
  EXPECT_EQ(shell.program.callRecord.lengthText, "OO:OO:O9");
  EXPECT_EQ(AfterTheDial(shell.ModemLines()), (std::vector<std::string>{"ATDT7;", "ATH0"}));
}

// What is typed after the 7 that opened the box adds to it: the field is
// entered after the 7 and its first key does not replace it. An emptied
// field sends nothing, but the call has started all the same.
TEST(KeypadTones, TypingAddsToTheDigitThatOpenedTheBox) {
  const struct {
    const char* name;
    std::vector<KeyEvent> keys;
    std::vector<std::string> sent;
    std::string tones;
  } cases[] = {
      {"1 2 3",
       {KeyEvent::Plain('1'), KeyEvent::Plain('2'), KeyEvent::Plain('3')},
       {"ATDT7123;"},
       "7123"},
      {"Backspace, then 1 2 3",
       {key::kBackspace, KeyEvent::Plain('1'), KeyEvent::Plain('2'), KeyEvent::Plain('3')},
       {"ATDT123;"},
       "123"},
      {"a refused letter", {KeyEvent::Plain('a'), KeyEvent::Plain('#')}, {"ATDT7;"}, "7"},
      {"Backspace: emptied", {key::kBackspace}, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CallShell shell(DialRules('0', DialOutcome::Nothing));
    StartKeypadCall(shell);
    std::string openedAt;
    PressSevenOnTheProgressScreen(shell, openedAt);
    shell.When([&] { return BoxShown(shell); },
               [&] {
                 for (const KeyEvent& k : c.keys) shell.PressNow(k);
                 shell.PressNow(key::kEnter);
               });
    shell.StopWhen([&] { return StartedHelpShown(shell); });
    EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
    EXPECT_TRUE(shell.AllStepsDone());
    EXPECT_EQ(AfterTheDial(shell.ModemLines()), c.sent);
    EXPECT_EQ(shell.modem.TonesSent(), c.tones);
    EXPECT_TRUE(shell.program.call.callStarted);
    EXPECT_EQ(shell.program.callRecord.startTime, openedAt);
  }
}

// Esc in the box with digits in it: the hang-up command, also with hang-up
// suppression on, and the restart path; the call is not logged.
TEST(KeypadTones, EscInTheBoxHangsUpAndRestartsWithoutALog) {
  for (bool suppressed : {false, true}) {
    SCOPED_TRACE(suppressed ? "/H" : "hang-up command");
    CallShell shell(DialRules('0', DialOutcome::Nothing));
    shell.program.state.hangUpSuppressed = suppressed;
    StartKeypadCall(shell);
    std::string openedAt;
    PressSevenOnTheProgressScreen(shell, openedAt);
    shell.When([&] { return BoxShown(shell); },
               [&] {
                 shell.PressNow(KeyEvent::Plain('8'));
                 shell.PressNow(key::kEsc);
               });
    ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::RestartPath));
    EXPECT_EQ(AfterTheDial(shell.ModemLines()), std::vector<std::string>{"ATH0"});
    EXPECT_EQ(shell.modem.TonesSent(), "");
    EXPECT_FALSE(shell.RunUntil(Route::RestartPath, Route::LogCall));
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "vxtr.log"));
    EXPECT_EQ(shell.program.call.link, nullptr);
  }
}

// Esc in the second after the tones ends the call, which has started: its
// hang-up command, the final notes window and the call log.
TEST(KeypadTones, EscAfterTheTonesEndsTheStartedCall) {
  CallShell shell(DialRules('0', DialOutcome::Nothing));
  StartKeypadCall(shell);
  std::string openedAt;
  PressSevenOnTheProgressScreen(shell, openedAt);
  shell.When([&] { return BoxShown(shell); },
             [&] {
               shell.PressNow(key::kEnter);
               shell.PressNow(key::kEsc);
             });
  shell.When([&] { return FinalNotesShown(shell); }, [&] { shell.PressNow(key::F(1)); });
  ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::LogCall));
  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_EQ(AfterTheDial(shell.ModemLines()), (std::vector<std::string>{"ATDT7;", "ATH0"}));
  EXPECT_EQ(shell.program.callRecord.startTime, openedAt);
}

}  // namespace
}  // namespace vox::test
