// A stop signal (SIGHUP from a closed terminal window, SIGTERM, SIGINT)
// while a call is on its road: the call is ended on the line, a taken call
// is logged with its length so far and its notes as typed, and the run ends
// with the signal told.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "call_fixture.h"
#include "modem_sim/modem_profile.h"
#include "platform/process/stop_requested.h"

namespace vox::test {
namespace {

using sim::DialOutcome;

// A step's action: the signal arrives now, as the waiter tells it.
std::function<void()> Signal(int sig) {
  return [sig] { throw StopRequested{sig}; };
}

void Type(CallShell& shell, const std::string& text) {
  for (char c : text) shell.PressNow(KeyEvent::Plain(c));
}

// The list of three after a logged call to Adams: its count raised.
std::string ListAfterOneCallToAdams() {
  std::vector<ListEntry> entries = SampleEntries(3);
  entries[0].calls += 1;
  return ListFileBytes(entries);
}

enum class Where { Timer, NotesWindow, FinalNotes };

// The call taken (a landline's with Enter, a phone's by its answer) and
// timed for 5 seconds; then the signal in the timer, in the notes window
// with a line typed, or in the final notes window a minute after Esc.
TEST(StopDuringCall, ATakenCallIsEndedOnTheLineAndLoggedAsItStood) {
  struct Case {
    const char* what;
    bool phone;
    Where where;
    int sig;
  } cases[] = {
      {"landline, timer", false, Where::Timer, SIGTERM},
      {"landline, notes window", false, Where::NotesWindow, SIGHUP},
      {"landline, final notes", false, Where::FinalNotes, SIGINT},
      {"phone, timer", true, Where::Timer, SIGHUP},
      {"phone, notes window", true, Where::NotesWindow, SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A phone's call is answered after 4 seconds; a landline's rings until taken.
    CallShell shell(c.phone ? *sim::ProfileRules("phone") : DialRules('0', DialOutcome::Nothing));
    shell.program.phoneModeByEnvironment = c.phone;
    shell.StartWithList(3);
    if (!c.phone)
      shell.When([&] { return shell.StatusShows(kLiftPhone); },
                 [&] { shell.PressNow(key::kEnter); });
    const auto fiveSeconds = [&] { return shell.StatusShows(" Call timer: OO:OO:O5"); };
    switch (c.where) {
      case Where::Timer: shell.When(fiveSeconds, Signal(c.sig)); break;
      case Where::NotesWindow:
        shell.When(fiveSeconds, [&] {
          shell.PressNow(key::F(5));
          Type(shell, "Ask for Tom.");
        });
        shell.When([&] { return shell.At(4, 3, 12) == "Ask for Tom."; }, Signal(c.sig));
        break;
      case Where::FinalNotes:
        shell.When(fiveSeconds, [&] { shell.PressNow(key::kEsc); });
        shell.When([&] { return FinalNotesShown(shell); }, [&] { Type(shell, "Ask for Tom."); });
        shell.When([&] { return shell.At(4, 3, 12) == "Ask for Tom."; },
                   [&] {
                     shell.machine.clock.SetNowMs(shell.machine.clock.NowMs() + 60000);
                     Signal(c.sig)();
                   });
        break;
    }
    shell.Press(key::kEnter);
    ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
    EXPECT_TRUE(shell.AllStepsDone());
    EXPECT_EQ(shell.program.stopSignal, c.sig);
    EXPECT_EQ(shell.program.call.link, nullptr);

    const std::string log = shell.dir.Read("vxtr.log");
    EXPECT_NE(log.find("Adams"), std::string::npos) << log;
    EXPECT_NE(log.find("OO:OO:O5\r\n  Telephone number: 555-0110"), std::string::npos) << log;
    EXPECT_EQ(log.find("  Ask for Tom.") != std::string::npos, c.where != Where::Timer) << log;
    EXPECT_EQ(shell.dir.Read("vxtr.lst"), ListAfterOneCallToAdams());
    if (c.phone) {
      EXPECT_EQ(shell.ModemLines().back(), "AT+CHUP");
      EXPECT_EQ(shell.modem.PhoneCallState(), std::nullopt);  // ended on the phone
    } else {
      EXPECT_EQ(shell.ModemLines().back(), "ATH0");  // taking the call hung the modem up
    }
  }
}

// A signal while the call is dialled or rings: the attempt is ended on the
// line (the landline's hang-up command also with "/H", as Esc sends it; the
// phone's AT+CHUP) and nothing is logged.
TEST(StopDuringCall, AnAttemptIsEndedOnTheLineAndNotLogged) {
  struct Case {
    const char* what;
    bool phone;
    int cardCall;
    std::string waiting;  // row 25 when the signal comes
    std::string hangUp;
  } cases[] = {
      {"landline ringing", false, 0, kLiftPhone, "ATH0"},
      {"landline at the bar's prompt", false, 1, " Press a key when ready.", "ATH0"},
      {"phone ringing", true, 0, " Ringing...", "AT+CHUP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::ModemRules rules = c.phone ? *sim::ProfileRules("phone") : sim::ModemRules{};
    rules.byLastDigit['0'] = DialOutcome::Nothing;
    CallShell shell(rules);
    shell.program.phoneModeByEnvironment = c.phone;
    shell.StartWithList(3);
    shell.program.state.hangUpSuppressed = true;
    shell.program.settings.options.cardCall = c.cardCall;
    shell.When([&] { return shell.StatusShows(c.waiting); }, Signal(SIGTERM));
    shell.Press(key::kEnter);
    ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
    EXPECT_TRUE(shell.AllStepsDone());
    EXPECT_EQ(shell.program.stopSignal, SIGTERM);
    EXPECT_EQ(shell.ModemLines().back(), c.hangUp);
    if (c.phone) {
      EXPECT_EQ(shell.modem.PhoneCallState(), std::nullopt);
    }
    EXPECT_EQ(shell.program.call.link, nullptr);
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "vxtr.log"));
  }
}

// A signal while a call coming in is offered: the call is rejected on the
// phone, as Esc rejects it, rather than left ringing after the run ends.
TEST(StopDuringCall, ACallOfferedIsRejectedOnThePhone) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    sim::ModemRules rules = *sim::ProfileRules("phone");
    rules.phone->incoming = sim::PhoneRules::Incoming{"5550111", 5000};
    CallShell shell(rules);
    shell.program.phoneModeByEnvironment = true;
    shell.When([&] { return shell.Row(13).find("Incoming call from Baker") != std::string::npos; },
               Signal(sig));
    shell.StartWithList(3);
    EXPECT_TRUE(shell.AllStepsDone());
    EXPECT_EQ(shell.program.stopSignal, sig);
    EXPECT_EQ(shell.ModemLines().back(), "AT+CHUP");
    EXPECT_EQ(shell.modem.PhoneCallState(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "vxtr.log"));
  }
}

}  // namespace
}  // namespace vox::test
