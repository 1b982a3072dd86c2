// A call to a list entry from Enter on the main screen to the end of the
// attempt, against the simulated modem: result words, redials, the dial
// queue, Esc in each wait, a data connection, link failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "call_fixture.h"
#include "lines/serial/port_problem.h"
#include "platform/serial/lock_file.h"
#include "records/call_log.h"
#include "records/call_timer.h"
#include "records/date_time_texts.h"

namespace vox::test {
namespace {

using sim::DialOutcome;

const std::string kReturning = " Returning to the menu...";

// The texts seen from the first "Preparing the modem..." on.
std::vector<std::string> FromFirstPreparing(const std::vector<std::string>& seen) {
  auto first = std::find(seen.begin(), seen.end(), " Preparing the modem...");
  return {first, seen.end()};
}

bool Saw(const std::vector<std::string>& seen, const std::string& text) {
  return std::find(seen.begin(), seen.end(), text) != seen.end();
}

// The command lines after the last dial command.
std::vector<std::string> AfterLastDial(const std::vector<std::string>& lines) {
  auto dial = std::find_if(lines.rbegin(), lines.rend(),
                           [](const std::string& l) { return l.rfind("ATD", 0) == 0; });
  return {dial.base(), lines.end()};
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Settings and three entries (numbers 555-0110, 555-0111, 555-0112), then
// the main screen waiting for a key.
void Start(CallShell& shell, int entries = 3) { shell.StartWithList(entries); }

// Busy: "Busy!", then the modem prepared again and the same number dialled
// over the same link, with the try label raised. The try label shows its
// zeros as the letter O while the modem is prepared, digits from the dial on.
TEST(CallAttempt, ABusyLineIsRedialledWithTheTryLabelRaised) {
  CallShell shell(DialRules('0', DialOutcome::Busy));
  Start(shell);
  shell.program.main.tryCounter = 10;
  shell.When([&] { return shell.StatusShows(" Busy!"); },
             [&] { shell.modem.SetRules(DialRules('0', DialOutcome::Nothing)); });
  shell.StopWhen([&] { return shell.Dials() == 2 && shell.StatusShows(kLiftPhone); });
  shell.Press(key::kEnter);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));

  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_EQ(FromFirstPreparing(shell.statuses),
            (std::vector<std::string>{" Preparing the modem...", " Dialing...", " Busy!",
                                      " Preparing the modem...", " Dialing...", kLiftPhone}));
  std::vector<std::string> labels;
  for (const std::string& label : shell.tryLabels)
    if (label.rfind(" Try #", 0) == 0) labels.push_back(Trimmed(label));
  EXPECT_EQ(labels, (std::vector<std::string>{" Try #1O", " Try #10", " Try #11"}));
  EXPECT_EQ(shell.program.main.tryCounter, 11);
  EXPECT_EQ(shell.ModemLines(),
            (std::vector<std::string>{"ATH0", "AT S8=2 S11=100", "AT S7=45 M1 X4 V1 Q0 L3",
                                      "ATDT5550110", "ATH0", "AT S8=2 S11=100",
                                      "AT S7=45 M1 X4 V1 Q0 L3", "ATDT5550110"}));
  EXPECT_EQ(shell.connector.Opens(), 1);  // the link stays open across redials
  // The call window: name, note, number, with the try label on its fourth row.
  EXPECT_EQ(shell.ColumnOf(10, "Adams"), 38);
  EXPECT_EQ(shell.ColumnOf(11, "Note of Adams"), 34);
  EXPECT_EQ(shell.ColumnOf(12, "555-O11O"), 36);
  EXPECT_EQ(shell.Attr(10, 3), attr::kWhiteOnBlue);
  EXPECT_EQ(shell.Attr(13, 36), attr::kStatusRow);
}

// Each result word, in words and as the modem's numeric code, shows its
// message and leads to a redial; also when the code and its CR come in two
// reads of the same pass.
TEST(CallAttempt, EachResultShowsItsMessageAndRedials) {
  const struct {
    bool numeric;
    DialOutcome outcome;
    const char* message;
    bool split = false;
  } cases[] = {
      {false, DialOutcome::Busy, " Busy!"},
      {false, DialOutcome::NoCarrier, " No answer."},
      {false, DialOutcome::NoDialtone, " No dial tone."},
      {true, DialOutcome::Busy, " Busy!"},                // 7
      {true, DialOutcome::NoCarrier, " No answer."},      // 3
      {true, DialOutcome::NoDialtone, " No dial tone."},  // 6
      {false, DialOutcome::Busy, " Busy!", true},
      {true, DialOutcome::Busy, " Busy!", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.message) + (c.numeric ? " numeric" : " words") +
                 (c.split ? " split" : ""));
    sim::ModemRules rules = DialRules('0', c.outcome);
    rules.splitReplies = c.split;
    rules.splitGapMs = 0;  // both parts there at once, taken by two reads
    CallShell shell(rules);
    Start(shell);
    if (c.numeric) shell.program.settings.initString = "AT S7=45 M1 X4 V0 Q0 L3";
    shell.When([&] { return shell.StatusShows(c.message); },
               [&] { shell.modem.SetRules(DialRules('0', DialOutcome::Nothing)); });
    shell.StopWhen([&] { return shell.Dials() == 2 && shell.StatusShows(kLiftPhone); });
    shell.Press(key::kEnter);
    EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
    EXPECT_TRUE(shell.AllStepsDone());
    EXPECT_EQ(shell.Dials(), 2);
    EXPECT_TRUE(shell.StatusShows(kLiftPhone));
  }
}

// The pause between a result and the redial is the redial-pause setting,
// but never shorter than the 2 seconds the result's message stays.
TEST(CallAttempt, TheRedialPauseSettingLengthensTheWaitBeforeARedial) {
  const struct {
    const char* setting;
    int64_t pauseMs;
  } cases[] = {{"0", 2000}, {"2", 2000}, {"5", 5000}, {"9", 9000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    CallShell shell(DialRules('0', DialOutcome::Busy));
    Start(shell);
    shell.program.settings.redialPause = c.setting;
    ReadSettingValues(shell.program.settings);
    int64_t busyMs = 0, preparingMs = 0;
    shell.When([&] { return shell.StatusShows(" Busy!"); },
               [&] {
                 busyMs = shell.machine.clock.NowMs();
                 shell.modem.SetRules(DialRules('0', DialOutcome::Nothing));
               });
    shell.When([&] { return shell.StatusShows(" Preparing the modem..."); },
               [&] { preparingMs = shell.machine.clock.NowMs(); });
    shell.StopWhen([&] { return shell.Dials() == 2; });
    shell.Press(key::kEnter);
    EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
    EXPECT_EQ(preparingMs - busyMs, c.pauseMs);
  }
}

// CONNECT 2400: back to the list without a message, the link closed and the
// try counter as it was.
TEST(CallAttempt, ADataConnectionLeavesQuietlyToTheList) {
  CallShell shell(DialRules('0', DialOutcome::Connect));
  Start(shell);
  shell.program.main.tryCounter = 3;
  shell.Press(key::kEnter);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));

  EXPECT_EQ(shell.program.main.tryCounter, 3);
  EXPECT_EQ(shell.program.call.link, nullptr);
  EXPECT_FALSE(shell.modem.Online());  // DTR dropped: the modem hung up
  EXPECT_EQ(shell.Dials(), 1);
  std::vector<std::string> seen = FromFirstPreparing(shell.statuses);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], " Dialing...");
  EXPECT_EQ(seen[2].substr(0, 13), "Note of Adams");  // the list's status line, no message
  EXPECT_EQ(shell.At(12, 4, 5), "Adams");             // the list window again
  for (int col = 1; col <= 80; ++col) ASSERT_EQ(shell.machine.CharAt(24, col), 176) << col;
  EXPECT_EQ(shell.program.traps.Active(), Trap::MainScreen);
}

// Esc in each wait of the attempt: in the dial wait the restart path comes
// at once without a hang-up command; elsewhere "Returning to the menu...",
// the hang-up command, then the restart path. The restart path closes the port.
TEST(CallAttempt, EscInEachWaitEndsTheAttempt) {
  const struct {
    const char* wait;
    DialOutcome outcome;
    bool keypadTones;
    std::string escWhen;                 // the status text at which Esc is pressed
    std::vector<std::string> afterDial;  // the command lines after the dial command
  } cases[] = {
      {"dial wait", DialOutcome::Nothing, false, " Dialing...", {}},
      {"after Busy!", DialOutcome::Busy, false, " Busy!", {"ATH0"}},
      {"call progress", DialOutcome::Nothing, false, kLiftPhone, {"ATH0"}},
      // R's own hang-up command, then the one of "Returning to the menu...".
      {"pause before a redial",
       DialOutcome::Nothing,
       true,
       " Pausing before redialing...",
       {"ATH0", "ATH0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait);
    CallShell shell(DialRules('0', c.outcome));
    Start(shell);
    shell.program.settings.options.keypadTones = c.keypadTones;
    if (c.keypadTones) {
      shell.When([&] { return shell.StatusShows(" Call timer: OO:OO:OO"); },
                 [&] { shell.PressNow(KeyEvent::Plain('r')); });
    }
    // Esc comes a moment after the wait began: in the pause before a redial,
    // an Esc during the hang-up command's own second only cuts that short.
    int64_t shownMs = 0;
    shell.When([&] { return shell.StatusShows(c.escWhen); },
               [&] { shownMs = shell.machine.clock.NowMs(); });
    shell.When([&] { return shell.machine.clock.NowMs() >= shownMs + 1500; },
               [&] { shell.PressNow(key::kEsc); });
    shell.Press(key::kEnter);
    ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::RestartPath));

    EXPECT_EQ(shell.Dials(), 1);
    EXPECT_EQ(AfterLastDial(shell.ModemLines()), c.afterDial);
    EXPECT_EQ(Saw(shell.statuses, kReturning), !c.afterDial.empty());
    EXPECT_FALSE(shell.RunUntil(Route::RestartPath, Route::Exit));
    EXPECT_EQ(shell.program.call.link, nullptr);
    EXPECT_EQ(shell.program.traps.Active(), Trap::MainScreen);
  }
}

// Esc in a call that counts as started (keypad tones were sent): the
// hang-up command unless it is suppressed, then the final notes window and
// the call log; no "Returning to the menu...".
TEST(CallAttempt, EscInAStartedCallEndsItWithItsNotes) {
  for (bool suppressed : {false, true}) {
    SCOPED_TRACE(suppressed ? "/H" : "hang-up command");
    CallShell shell(DialRules('0', DialOutcome::Nothing));
    Start(shell);
    shell.program.settings.options.keypadTones = true;
    shell.program.state.hangUpSuppressed = suppressed;
    shell.When([&] { return shell.StatusShows(" Call timer: OO:OO:OO"); },
               [&] {
                 // As the keypad tones would have done it.
                 shell.program.call.callStarted = true;
                 StartCallRecord(shell.machine.clock, shell.program.callRecord);
               });
    shell.When([&] { return shell.program.callRecord.lengthText == "OO:OO:O2"; },
               [&] {
                 EXPECT_EQ(shell.At(25, 14, 8), "OO:OO:O2");  // the progress loop keeps the timer
                 shell.PressNow(key::kEsc);
               });
    shell.When([&] { return FinalNotesShown(shell); }, [&] { shell.PressNow(key::F(1)); });
    shell.Press(key::kEnter);
    ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::LogCall));
    EXPECT_EQ(AfterLastDial(shell.ModemLines()),
              suppressed ? std::vector<std::string>{} : std::vector<std::string>{"ATH0"});
    EXPECT_FALSE(Saw(shell.statuses, kReturning));
    EXPECT_EQ(shell.program.call.link, nullptr);
    // The length runs on to the end: the hang-up command's second counts.
    EXPECT_EQ(shell.program.callRecord.lengthText, suppressed ? "OO:OO:O2" : "OO:OO:O3");
  }
}

// A modem that answers nothing: the PROBLEM window after 1 + 7 seconds, and
// the program ends with the port closed and the window's words kept for the
// terminal.
TEST(CallAttempt, ASilentModemEndsTheProgramWithThePortClosed) {
  sim::ModemRules rules;
  rules.silent = true;
  CallShell shell(rules);
  Start(shell);
  shell.Press(key::kEnter);
  EXPECT_TRUE(shell.RunKeys({}));
  EXPECT_EQ(
      shell.program.problemLines,
      (std::vector<std::string>{"The modem is not responding.", "Please correct and try again."}));
  EXPECT_EQ(shell.program.call.link, nullptr);
  EXPECT_EQ(shell.ModemLines(), std::vector<std::string>{"ATH0"});
}

// Keypad tones on: the status row shows the call timer text, the help window
// offers R, and R hangs up and redials after its pause. Keypad tones off: R
// and the digits do nothing (with keypad tones on a digit opens the keypad
// tones box, tested with the keypad tones).
TEST(CallAttempt, RRedialsOnlyWithKeypadTones) {
  for (bool keypadTones : {true, false}) {
    SCOPED_TRACE(keypadTones ? "keypad tones on" : "keypad tones off");
    CallShell shell(DialRules('0', DialOutcome::Nothing));
    Start(shell);
    shell.program.settings.options.keypadTones = keypadTones;
    const std::string top = keypadTones ? " Call timer: OO:OO:OO" : kLiftPhone;
    int64_t pressedMs = 0;
    shell.When([&] { return shell.StatusShows(top); },
               [&] {
                 pressedMs = shell.machine.clock.NowMs();
                 if (keypadTones) {
                   EXPECT_EQ(shell.At(18, 4, 37), "- Lift phone and press ENTER to talk.");
                   EXPECT_EQ(shell.Attr(18, 4), attr::kWhiteOnBlue);
                   EXPECT_EQ(shell.At(19, 4, 35), "- Press R to redial, ESC to cancel.");
                   EXPECT_EQ(shell.At(20, 4, 32), "- You may send touch-tone sounds");
                   EXPECT_EQ(shell.At(21, 4, 30), "  by pressing the keypad keys.");
                 } else {
                   EXPECT_EQ(shell.machine.CharAt(18, 4), 176);  // no help window
                 }
                 if (!keypadTones) shell.PressNow(KeyEvent::Plain('5'));
                 shell.PressNow(KeyEvent::Plain('R'));
               });
    shell.StopWhen([&] {
      return keypadTones ? shell.Dials() == 2 && shell.StatusShows(top)
                         : shell.machine.clock.NowMs() > pressedMs + 10000;
    });
    shell.Press(key::kEnter);
    EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));

    EXPECT_TRUE(shell.AllStepsDone());
    EXPECT_EQ(shell.Dials(), keypadTones ? 2 : 1);
    EXPECT_EQ(Saw(shell.statuses, " Pausing before redialing..."), keypadTones);
    EXPECT_EQ(shell.machine.speaker.beeps, 0);
    if (keypadTones) {
      // The dial ends in command mode, and the registers give long tones.
      EXPECT_EQ(shell.ModemLines()[3], "ATDT5550110;");
      EXPECT_EQ(shell.ModemLines()[4], "ATH0");
      EXPECT_EQ(shell.ModemLines()[6], "AT S8=2 S11=255");
    }
  }
}

// The waits after R and after Esc hang up first, so the modem's echo and
// "OK" lie unread while the program waits without reading the modem: the
// link is not watched then, and the waits sleep (a few wakes a second; a
// watched link with unread data would wake every wait at once).
TEST(CallAttempt, WaitsWithTheModemsRepliesUnreadSleep) {
  const struct {
    const char* name;
    DialOutcome outcome;
    bool keypadTones;
    std::string keyWhen;  // the status text at which the key is pressed
    KeyEvent key;
    std::string waitText;  // the status text of the wait with replies unread
  } cases[] = {
      {"R, keypad tones on", DialOutcome::Nothing, true, " Call timer: OO:OO:OO",
       KeyEvent::Plain('r'), " Pausing before redialing..."},
      {"Esc after a result", DialOutcome::Busy, false, " Busy!", key::kEsc, kReturning},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CallShell shell(DialRules('0', c.outcome));
    Start(shell);
    shell.program.settings.options.keypadTones = c.keypadTones;
    int64_t pressedMs = 0, pressedWaits = 0;
    shell.When([&] { return shell.StatusShows(c.keyWhen); },
               [&] {
                 pressedMs = shell.machine.clock.NowMs();
                 pressedWaits = shell.machine.waiter.Waits();
                 shell.PressNow(c.key);
               });
    bool sawUnread = false;
    shell.When([&] { return shell.StatusShows(c.waitText) && shell.modem.Ready() > 0; },
               [&] {
                 sawUnread = true;
                 EXPECT_FALSE(shell.machine.waiter.Watching(kSimulatedModemFd));
               });
    // R: up to the redial's progress screen; Esc: up to the restart path.
    shell.StopWhen([&] { return shell.Dials() == 2 && shell.StatusShows(c.keyWhen); });
    shell.Press(key::kEnter);
    shell.RunUntil(Route::MainScreenReentry, Route::RestartPath);

    EXPECT_TRUE(sawUnread);
    const int64_t seconds = (shell.machine.clock.NowMs() - pressedMs) / 1000;
    const int64_t wakes = shell.machine.waiter.Waits() - pressedWaits;
    EXPECT_GE(seconds, 1);
    EXPECT_LE(wakes, 3 * seconds + 3) << seconds << " seconds";
  }
}

// Two marked entries, the first busy: the second is dialled next with the
// try counter raised; its call is taken, timed and ended, and goes to the log.
// The first entry keeps its mark and comes up again after that call.
TEST(CallAttempt, TheDialQueueMovesOnFromABusyEntry) {
  CallShell shell(DialRules('1', DialOutcome::Busy));
  Start(shell, 4);
  shell.program.state.marks = MarksOf(" \x10 \x10");  // entries 2 and 4
  shell.When([&] { return shell.Dials() == 2 && shell.StatusShows(kLiftPhone); },
             [&] {
               EXPECT_EQ(shell.ModemLines().back(), "ATDT5550113");
               EXPECT_EQ(shell.program.main.tryCounter, 2);
               shell.PressNow(key::kEnter);
             });
  shell.When([&] { return shell.program.callRecord.lengthText == "OO:OO:O2"; },
             [&] { shell.PressNow(key::kEsc); });
  shell.When([&] { return FinalNotesShown(shell); }, [&] { shell.PressNow(key::F(1)); });
  shell.Press(key::kEnter);
  ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::LogCall));

  const CallRecord& call = shell.program.callRecord;
  EXPECT_EQ(call.label, "Clark");
  EXPECT_EQ(call.number, "555-0113");
  EXPECT_EQ(call.entryIndex, 4);
  EXPECT_EQ(call.queueMark, 4);
  EXPECT_EQ(shell.program.state.marks, MarksOf(" \x10 \x10"));  // the busy entry kept its mark

  // The call log takes the call, then the first entry is dialled again.
  shell.When([&] { return shell.Dials() == 3; },
             [&] { shell.modem.SetRules(DialRules('1', DialOutcome::Nothing)); });
  shell.StopWhen([&] { return shell.StatusShows(kLiftPhone); });
  EXPECT_FALSE(shell.RunUntil(Route::LogCall, Route::Exit));
  EXPECT_EQ(shell.ModemLines().back(), "ATDT5550111");
  EXPECT_EQ(shell.program.state.marks, MarksOf(" \x10  "));
}

// A response of more than 100 characters keeps its last 100, so a result
// word at its end is still found: a dial command of 126 characters echoed,
// then BUSY. Only a tolerant modem takes a command line that long.
TEST(CallAttempt, AResultWordAfterALongResponseIsFound) {
  sim::ModemRules rules = DialRules('0', DialOutcome::Busy);
  rules.strict = false;
  CallShell shell(rules);
  Start(shell);
  shell.program.settings.macros[0] = std::string(60, '9');
  shell.program.list.entries[0].number = "AA0";
  shell.When([&] { return shell.StatusShows(" Busy!"); },
             [&] {
               rules.byLastDigit.clear();
               rules.defaultOutcome = DialOutcome::Nothing;
               shell.modem.SetRules(rules);
             });
  shell.When([&] { return shell.StatusShows(kLiftPhone); },
             [&] { EXPECT_EQ(shell.program.call.modemResponse.size(), 100u); });
  shell.StopWhen([&] { return shell.Dials() == 2 && shell.StatusShows(kLiftPhone); });
  shell.Press(key::kEnter);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_EQ(shell.Dials(), 2);
}

// The progress wait sleeps: over a minute without a result the program
// wakes once per second of the clock, and the clock on row 25 keeps up.
TEST(CallAttempt, TheProgressWaitWakesOncePerSecond) {
  CallShell shell(DialRules('0', DialOutcome::Nothing));
  Start(shell);
  int64_t startMs = 0, startWaits = 0;
  shell.When([&] { return shell.StatusShows(kLiftPhone); },
             [&] {
               startMs = shell.machine.clock.NowMs();
               startWaits = shell.machine.waiter.Waits();
             });
  shell.When([&] { return shell.machine.clock.NowMs() >= startMs + 60000; },
             [&] {
               const int64_t waits = shell.machine.waiter.Waits() - startWaits;
               EXPECT_GE(waits, 59);
               EXPECT_LE(waits, 62);
               EXPECT_EQ(shell.At(25, 69, 11),
                         ZerosToLetterO(FormatClock(TimeText(shell.machine.clock))));
               shell.PressNow(key::kEsc);
             });
  shell.Press(key::kEnter);
  EXPECT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::RestartPath));
  EXPECT_TRUE(shell.AllStepsDone());
}

// A port whose lock another live process holds: the error line names that
// process instead of blaming the modem.
TEST(CallAttempt, APortLockedByAnotherProcessIsSaidToBeInUseByItsPid) {
  struct LockedPort : ModemConnector {
    std::unique_ptr<ModemLink> OpenModemLink(const ModemPort&) override {
      throw PortInUse("the port is in use by process 4242", 4242);
    }
  } locked;
  CallShell shell(DialRules('0', DialOutcome::Busy));
  Start(shell);
  shell.program.modem = &locked;
  shell.Press(key::kEnter);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
  EXPECT_EQ(shell.At(25, 1, 80),
            " The port is in use by PID 4242. Fix and press ENTER to restart program.        ");
  shell.Press(key::kEnter);
  EXPECT_TRUE(shell.RunUntil(Route::ModemPortMessage, Route::RestartPath));
  shell.program.modem = &shell.connector;
}

// A device that is not there is no silent modem: the error line says which
// device and who named it, above the request to fix it.
TEST(CallAttempt, APortThatCannotBeOpenedIsNamedWithTheReason) {
  struct MissingPort : ModemConnector {
    std::unique_ptr<ModemLink> OpenModemLink(const ModemPort&) override {
      PortProblem problem;
      problem.device = "/dev/ttyACM0";
      problem.setBy = "VOXTREL_COM1";
      problem.kind = FailureKind::Missing;
      problem.errorNumber = ENOENT;
      throw PortOpenFailure(RuntimeFailure("cannot open /dev/ttyACM0", FailureKind::Missing),
                            problem);
    }
  } missing;
  CallShell shell(DialRules('0', DialOutcome::Busy));
  Start(shell);
  shell.program.modem = &missing;
  shell.Press(key::kEnter);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
  EXPECT_EQ(shell.At(24, 1, 52), " No such device /dev/ttyACM0 (set by VOXTREL_COM1). ");
  EXPECT_EQ(shell.At(25, 1, 41), " Fix and press ENTER to restart program. ");
  shell.Press(key::kEnter);
  EXPECT_TRUE(shell.RunUntil(Route::ModemPortMessage, Route::RestartPath));
  shell.program.modem = &shell.connector;
}

// Before the first read of the modem a link failure shows the modem error
// line (the port already closed) and the restart path follows Enter. From
// the first read on, a failure resumes the progress loop: here the redial
// after "Busy!" cannot write, and Esc still leads out.
TEST(CallAttempt, LinkFailuresGoToTheErrorLineThenBackIntoTheLoop) {
  {
    CallShell shell(DialRules('0', DialOutcome::Busy));
    Start(shell);
    shell.connector.FailWrites(true);
    shell.Press(key::kEnter);
    EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
    EXPECT_EQ(shell.At(25, 1, 80),
              " Modem doesn't respond to any commands. Fix and press ENTER to restart program. ");
    EXPECT_EQ(shell.program.call.link, nullptr);
    shell.Press(key::kEnter);
    EXPECT_TRUE(shell.RunUntil(Route::ModemPortMessage, Route::RestartPath));
  }
  {
    CallShell shell(DialRules('0', DialOutcome::Busy));
    Start(shell);
    int64_t failingMs = 0;
    shell.When([&] { return shell.StatusShows(" Busy!"); },
               [&] {
                 shell.connector.LastLink()->FailWrites(true);
                 failingMs = shell.machine.clock.NowMs();
               });
    shell.StopWhen([&] { return shell.machine.clock.NowMs() > failingMs + 10000; });
    shell.Press(key::kEnter);
    EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
    EXPECT_EQ(shell.program.traps.Active(), Trap::CallProgress);
    EXPECT_NE(shell.program.call.link, nullptr);
    EXPECT_EQ(shell.machine.speaker.beeps, 0);  // no error line
    EXPECT_EQ(shell.Dials(), 1);
    shell.Press(key::kEsc);
    EXPECT_TRUE(shell.RunUntil(Route::CallProgressLoop, Route::RestartPath));
    EXPECT_EQ(shell.machine.CharAt(12, 10), 176);  // the call window repainted on the way out
  }
}

// Macros that name each other in a circle: nothing is dialled and the port
// is not opened; the user is told, and a key brings the list back.
TEST(CallAttempt, MacrosInACircleAreNotDialled) {
  CallShell shell;
  Start(shell);
  shell.program.settings.macros[0] = "B";
  shell.program.settings.macros[1] = "A1";
  shell.program.list.entries[0].number = "A";
  shell.Press(key::kEnter);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
  EXPECT_EQ(shell.StatusText(), " The macros name each other in a cir");
  EXPECT_EQ(shell.machine.speaker.beeps, 1);
  EXPECT_EQ(shell.connector.Opens(), 0);
  shell.Press(key::kSpace);
  EXPECT_FALSE(shell.RunUntil(Route::CallAttempt, Route::Exit));
  EXPECT_EQ(shell.Status().substr(0, 13), "Note of Adams");
}

// The queue moves on from a busy entry to one that cannot be dialled (its
// macros name each other, or it left the list meanwhile): back at the list,
// the busy entry's link is closed, as after every call attempt.
TEST(CallAttempt, TheLinkIsClosedWhenTheNextQueuedEntryCannotBeDialled) {
  for (bool entryGone : {false, true}) {
    SCOPED_TRACE(entryGone ? "entry no longer in the list" : "macros in a circle");
    CallShell shell(DialRules('0', DialOutcome::Busy));
    Start(shell, 2);
    shell.program.state.marks = MarksOf("\x10\x10");
    shell.program.settings.macros[0] = "B";
    shell.program.settings.macros[1] = "A1";
    shell.program.list.entries[1].number = "A";
    shell.When([&] { return shell.StatusShows(" Busy!"); },
               [&] {
                 if (entryGone) shell.program.list.entries.pop_back();
               });
    shell.When([&] { return shell.StatusText().rfind(" The macros name", 0) == 0; },
               [&] { shell.PressNow(key::kSpace); });
    shell.Press(key::kEnter);
    ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::QuickReturn));

    EXPECT_EQ(shell.Dials(), 1);
    EXPECT_EQ(shell.program.call.link, nullptr);
    EXPECT_EQ(shell.connector.Opens(), 1);
    EXPECT_EQ(shell.modem.DtrDrops(), 1);
    EXPECT_EQ(shell.program.traps.Active(), Trap::MainScreen);
  }
}

// With the credit-card option on the call window shows the number up to the
// bar: the calling-card number is not shown.
TEST(CallAttempt, TheCallWindowLeavesTheCallingCardNumberOut) {
  CallShell shell(DialRules('0', DialOutcome::Nothing));
  Start(shell);
  shell.program.settings.options.cardCall = true;
  shell.program.settings.cardNumber = "4711";
  // The key comes once the first part has been dialled: a character sent
  // while the modem dials would abort the dial.
  int64_t promptMs = 0;
  shell.When([&] { return shell.StatusShows(" Press a key when ready."); },
             [&] { promptMs = shell.machine.clock.NowMs(); });
  shell.When([&] { return shell.machine.clock.NowMs() >= promptMs + 3000; },
             [&] { shell.PressNow(key::kSpace); });
  shell.StopWhen([&] { return shell.StatusShows(kLiftPhone); });
  shell.Press(key::kEnter);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
  EXPECT_EQ(Trimmed(shell.At(12, 3, 75)), std::string(32, ' ') + "O-555-O11O");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(shell.Row(row).find("4711"), std::string::npos);
  EXPECT_EQ(shell.program.callRecord.number, "0-555-0110|4711");
  EXPECT_EQ(shell.ModemLines().back(), "atdt4711");
}

// The card pays for the number itself: an entry's own bar and extension go
// out after the calling-card number, each part on the prompt's key, and
// neither the window nor the log shows the card number.
TEST(CallAttempt, TheCallingCardFollowsTheNumberBeforeItsOwnExtension) {
  CallShell shell(DialRules('2', DialOutcome::Nothing));
  shell.StartWithList({{"Office", "", "555-0100|42"}});
  shell.program.settings.options.cardCall = true;
  shell.program.settings.cardNumber = "4711";
  const std::string prompt = " Press a key when ready.";
  shell.When([&] { return shell.StatusShows(prompt); }, [&] { shell.PressNow(key::kSpace); });
  shell.When([&] { return shell.StatusShows(prompt) && shell.ModemLines().back() == "atdt4711;"; },
             [&] { shell.PressNow(key::kSpace); });
  shell.StopWhen([&] { return shell.StatusShows(kLiftPhone); });
  shell.Press(key::kEnter);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));

  const std::vector<std::string> lines = shell.ModemLines();
  const auto dial = std::find(lines.begin(), lines.end(), "ATDT05550100;");
  EXPECT_EQ(std::vector<std::string>(dial, lines.end()),
            (std::vector<std::string>{"ATDT05550100;", "atdt4711;", "atdt42"}));
  EXPECT_EQ(shell.program.callRecord.number, "0-555-0100|4711|42");
  EXPECT_EQ(Trimmed(shell.At(12, 3, 75)), std::string(31, ' ') + "O-555-O1OO|42");
  EXPECT_EQ(LoggedNumber(shell.program.callRecord), "0-555-0100|42");
}

// After the prompt's key the row says " Dialing..." at once, and while the
// modem still dials the first part Esc ends the attempt and Enter takes the
// call, as in any dial wait; the card number is not dialled then.
TEST(CallAttempt, EscAndEnterWorkWhileTheFirstPartOfACardCallIsDialled) {
  struct Case {
    KeyEvent key;
    Route next;
  } cases[] = {{key::kEsc, Route::RestartPath}, {key::kEnter, Route::TakeCall}};
  for (const Case& c : cases) {
    CallShell shell(DialRules('0', DialOutcome::Nothing));
    Start(shell);
    shell.program.settings.options.cardCall = true;
    shell.program.settings.cardNumber = "4711";
    shell.When([&] { return shell.StatusShows(" Press a key when ready."); },
               [&] { shell.PressNow(key::kSpace); });
    shell.When([&] { return shell.StatusShows(" Dialing..."); }, [&] { shell.PressNow(c.key); });
    shell.Press(key::kEnter);
    EXPECT_TRUE(shell.RunUntil(Route::MainScreenReentry, c.next)) << c.key.code;
    for (const std::string& line : shell.ModemLines())
      EXPECT_NE(line.rfind("atdt", 0), 0u) << c.key.code << ": " << line;
  }
}

}  // namespace
}  // namespace vox::test
