// Dialing a typed number from the options menu, against the simulated
// modem: the window and its field, the check of the composed number, the
// call window of a manual call, and the number offered again.

#include <gtest/gtest.h>

#include <string>

#include "call_fixture.h"

namespace vox::test {
namespace {

using sim::DialOutcome;

bool ManualWindowShown(const CallShell& shell) {
  return shell.Row(11).find("Type a phone number.") != std::string::npos;
}

// F1, the menu's "Dial a number manually" by its letter, Enter.
void OpenManualDial(CallShell& shell) {
  shell.Press({key::F(1), KeyEvent::Plain('d'), key::kEnter});
}

void TypeNow(CallShell& shell, const std::string& text) {
  for (char c : text) shell.PressNow(KeyEvent::Plain(static_cast<uint8_t>(c)));
}

// Types text in the manual-dial window once it shows, then Enter.
void DialWhenShown(CallShell& shell, const std::string& text) {
  shell.When([&shell] { return ManualWindowShown(shell); },
             [&shell, text] {
               TypeNow(shell, text);
               shell.PressNow(key::kEnter);
             });
}

// 555-0123 with all three options off: the window, its prompt and field,
// then the call window of a manual call and the plain dial command.
TEST(ManualDial, ATypedNumberIsDialledWithTheCallWindowOfAManualCall) {
  CallShell shell(DialRules('3', DialOutcome::Nothing));
  shell.StartWithList(3);
  shell.When(
      [&] { return ManualWindowShown(shell); },
      [&] {
        EXPECT_NE(shell.Row(10).find("\u2561 Manual Dialing \u255E"), std::string::npos);
        EXPECT_EQ(shell.ColumnOf(11,
                                 "Type a phone number.  Use ~ to pause 2 sec.  Press ENTER to "
                                 "dial."),
                  8);  // centred in the 75 columns inside the window
        EXPECT_EQ(shell.Attr(11, 3), attr::kBlackOnGrey);
        EXPECT_EQ(shell.At(12, 11, 60), std::string(60, ' '));  // nothing typed yet in this run
        EXPECT_EQ(shell.Attr(12, 70), attr::kBlackOnGrey);
        EXPECT_EQ(shell.machine.CharAt(20, 3), 176);  // the lower half repainted
        TypeNow(shell, "555-0123");
        shell.PressNow(key::kEnter);
      });
  shell.StopWhen([&] { return shell.Dials() == 1 && shell.StatusShows(kLiftPhone); });
  OpenManualDial(shell);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));

  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_EQ(shell.ColumnOf(10, "Dialing"), 37);
  EXPECT_EQ(shell.ColumnOf(11, "- No Description -"), 31);
  EXPECT_EQ(shell.ColumnOf(12, "555-O123"), 36);
  EXPECT_EQ(shell.ModemLines().back(), "ATDT5550123");
  const CallRecord& call = shell.program.callRecord;
  EXPECT_EQ(call.label, "555-0123");
  EXPECT_EQ(call.shownName, "Dialing");
  EXPECT_EQ(call.note, "");
  EXPECT_EQ(call.number, "555-0123");
  EXPECT_FALSE(call.cardUsed);
  EXPECT_EQ(call.entryIndex, 0);
  EXPECT_EQ(call.queueMark, 0);
}

// The number is composed once, with the dial prefix and the macros; a
// composed text with anything but blanks, "~", digits, "-", "(" and ")" is
// refused with a beep and the window comes again offering the typed text.
TEST(ManualDial, TheComposedNumberIsDialledOrRefusedByTheCheck) {
  const struct {
    const char* name;
    std::string dialPrefix;  // "": the dial prefix option off
    std::string macroA;
    bool cardCall;
    std::string typed;
    std::string dialled;  // "": refused
    std::string shown;    // the call window's number line
  } cases[] = {
      {"a one-digit prefix", "9", "", false, "555-0123", "ATDT95550123", "9555-O123"},
      {"a macro and a pause", "", "1-800-", false, "A555-0188~12", "ATDT18005550188,12",
       "1-8OO-555-O188~12"},
      {"a prefix with W", "9W", "", false, "555-0123", "", ""},
      {"a prefix with a comma", "9,", "", false, "555-0123", "", ""},
      {"a macro with #", "", "#21", false, "A555-0123", "", ""},
      {"a typed *", "", "", false, "*70-555-0123", "", ""},
      {"a typed T", "", "", false, "T555-0123", "", ""},
      {"the calling card's bar", "", "", true, "555-0123", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CallShell shell(DialRules('3', DialOutcome::Nothing));
    shell.StartWithList(3);
    Settings& settings = shell.program.settings;
    settings.dialPrefix = c.dialPrefix;
    settings.options.prefixCall = !c.dialPrefix.empty();
    settings.options.cardCall = c.cardCall;
    settings.cardNumber = "4444";
    settings.macros[0] = c.macroA;
    DialWhenShown(shell, c.typed);
    const bool refused = c.dialled.empty();
    if (refused) {
      shell.When([&] { return shell.machine.speaker.beeps == 1 && ManualWindowShown(shell); },
                 [&] {
                   EXPECT_EQ(shell.At(12, 11, c.typed.size()), c.typed);
                   shell.PressNow(key::kEsc);
                 });
      OpenManualDial(shell);
      ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::QuickReturn));
      EXPECT_EQ(shell.connector.Opens(), 0);         // nothing dialled
      EXPECT_EQ(shell.machine.CharAt(11, 20), 176);  // the window repainted over
      EXPECT_EQ(shell.program.state.lastTypedNumber, c.typed);
    } else {
      shell.StopWhen([&] { return shell.Dials() == 1 && shell.StatusShows(kLiftPhone); });
      OpenManualDial(shell);
      EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
      EXPECT_EQ(shell.machine.speaker.beeps, 0);
      EXPECT_EQ(shell.Dials(), 1);
      EXPECT_EQ(shell.ModemLines().back(), c.dialled);
      EXPECT_NE(shell.ColumnOf(12, c.shown), 0);
    }
    EXPECT_TRUE(shell.AllStepsDone());
  }
}

// Letters are forced to capitals as they are typed, so a to j are the macro
// letters A to J.
TEST(ManualDial, LowerCaseLettersAreTheMacroLetters) {
  CallShell shell(DialRules('0', DialOutcome::Nothing));
  shell.StartWithList(3);
  for (int i = 0; i < 10; ++i) shell.program.settings.macros[i] = std::to_string((i + 1) % 10);
  DialWhenShown(shell, "abcdefghij");
  shell.StopWhen([&] { return shell.Dials() == 1 && shell.StatusShows(kLiftPhone); });
  OpenManualDial(shell);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
  EXPECT_EQ(shell.program.state.lastTypedNumber, "ABCDEFGHIJ");
  EXPECT_EQ(shell.ModemLines().back(), "ATDT1234567890");
}

// An empty field or Esc: back to the main screen, nothing dialled.
TEST(ManualDial, AnEmptyFieldOrEscDialsNothing) {
  for (const char* typed : {"", "555-0123"}) {
    SCOPED_TRACE(typed);
    CallShell shell;
    shell.StartWithList(3);
    shell.When([&] { return ManualWindowShown(shell); },
               [&] {
                 TypeNow(shell, typed);
                 shell.PressNow(*typed ? key::kEsc : key::kEnter);
               });
    OpenManualDial(shell);
    ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::QuickReturn));
    EXPECT_EQ(shell.connector.Opens(), 0);
    EXPECT_EQ(shell.machine.speaker.beeps, 0);
    EXPECT_EQ(shell.program.state.lastTypedNumber, typed);  // kept, also after Esc
  }
}

// The window opened a second time in the run offers the number typed the
// first time, also after that call was cancelled through the restart path;
// Enter dials it again.
TEST(ManualDial, TheSecondOpeningOffersTheFirstNumber) {
  CallShell shell(DialRules('3', DialOutcome::Nothing));
  shell.StartWithList(3);
  shell.When([&] { return ManualWindowShown(shell) && shell.Dials() == 0; },
             [&] {
               TypeNow(shell, "555-0123");
               shell.PressNow(key::kEnter);
             });
  shell.When([&] { return shell.Dials() == 1 && shell.StatusShows(kLiftPhone); },
             [&] { shell.PressNow(key::kEsc); });
  shell.When([&] { return shell.Row(10).find("ENTER=dial") != std::string::npos; },
             [&] { OpenManualDial(shell); });
  shell.When([&] { return ManualWindowShown(shell) && shell.Dials() == 1; },
             [&] {
               EXPECT_EQ(shell.At(12, 11, 60), "555-0123" + std::string(52, ' '));
               shell.PressNow(key::kEnter);
             });
  shell.StopWhen([&] { return shell.Dials() == 2 && shell.StatusShows(kLiftPhone); });
  OpenManualDial(shell);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_EQ(shell.ModemLines().back(), "ATDT5550123");
}

// A busy manual number is redialled itself, also while the dial queue holds
// a served mark from an attempt left earlier: the manual call is not from
// the queue.
TEST(ManualDial, ABusyManualNumberIsRedialledItself) {
  CallShell shell(DialRules('3', DialOutcome::Busy));
  shell.StartWithList(3);
  shell.program.state.marks = MarksOf(" \x10 ");
  shell.program.main.servedMark = 2;
  DialWhenShown(shell, "555-0123");
  shell.When([&] { return shell.StatusShows(" Busy!"); },
             [&] { shell.modem.SetRules(DialRules('3', DialOutcome::Nothing)); });
  shell.StopWhen([&] { return shell.Dials() == 2 && shell.StatusShows(kLiftPhone); });
  OpenManualDial(shell);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_EQ(shell.ModemLines().back(), "ATDT5550123");
  EXPECT_EQ(shell.ColumnOf(10, "Dialing"), 37);
  EXPECT_EQ(shell.program.main.servedMark, 2);  // the queue's place is kept
}

}  // namespace
}  // namespace vox::test
