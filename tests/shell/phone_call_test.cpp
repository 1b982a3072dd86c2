// Calls through a mobile phone (phone mode), against the simulated phone:
// the phone's preparation, the voice dial, the call's state asked for, the
// timer started by the answer, tones after the answer, the ends of a call.

#include <gtest/gtest.h>

#include "records/date_time_texts.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "call_fixture.h"
#include "modem_sim/modem_profile.h"

namespace vox::test {
namespace {

using sim::DialOutcome;

sim::ModemRules PhoneRules() { return *sim::ProfileRules("phone"); }

// The phone's rules with the other side hanging up after seconds.
sim::ModemRules PhoneHangingUpAfter(int seconds) {
  sim::ModemRules rules = PhoneRules();
  rules.phone->hangUpAfterMs = seconds * 1000LL;
  return rules;
}

// A shell in phone mode (as VOXTREL_PHONE=1 gives it) with a list of three
// entries (Adams 555-0110, Baker 555-0111, Carter 555-0112), up to the main
// screen's wait for a key.
void StartInPhoneMode(CallShell& shell, const std::vector<ListEntry>& entries = SampleEntries(3)) {
  shell.program.phoneModeByEnvironment = true;
  shell.StartWithList(entries);
}

// What the phone is told when its port is opened for the main list.
const std::vector<std::string> kIdlePreparation = {"AT", "AT+CMEE=2", "AT+CLIP=1", "AT+CRC=1"};

// The idle port's preparation, then the dial's.
std::vector<std::string> PreparedThen(std::vector<std::string> dialLines) {
  std::vector<std::string> lines = kIdlePreparation;
  lines.insert(lines.end(), dialLines.begin(), dialLines.end());
  return lines;
}

std::vector<std::string> FirstLines(const CallShell& shell, size_t count) {
  std::vector<std::string> lines = shell.ModemLines();
  lines.resize(std::min(lines.size(), count));
  return lines;
}

bool HasLine(const CallShell& shell, const std::string& line) {
  const std::vector<std::string> lines = shell.ModemLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool Saw(const CallShell& shell, const std::string& status) {
  return std::find(shell.statuses.begin(), shell.statuses.end(), status) != shell.statuses.end();
}

// The simulated phone's links, with lines the test slips in as if the phone
// had sent them (an unsolicited line, a late answer).
class StrayLinesConnector : public ModemConnector {
 public:
  explicit StrayLinesConnector(sim::SimulatedModemConnector& inner) : inner_(inner) {}
  std::unique_ptr<ModemLink> OpenModemLink(const ModemPort& port) override {
    return std::make_unique<Link>(inner_.OpenModemLink(port), stray);
  }
  std::string stray;  // read before anything the phone sends next

 private:
  class Link : public ModemLink {
   public:
    Link(std::unique_ptr<ModemLink> inner, std::string& stray)
        : inner_(std::move(inner)), stray_(stray) {}
    int WaitFd() const override { return inner_->WaitFd(); }
    bool DsrDown() const override { return inner_->DsrDown(); }
    void CheckLine() override { inner_->CheckLine(); }

   protected:
    void WriteBytes(std::string_view bytes) override { inner_->WriteModem(bytes); }
    int WaitingBytes() override { return inner_->ModemWaiting() + static_cast<int>(stray_.size()); }
    std::string ReadBytes() override { return std::exchange(stray_, "") + inner_->ReadModem(); }

   private:
    std::unique_ptr<ModemLink> inner_;
    std::string& stray_;
  };
  sim::SimulatedModemConnector& inner_;
};

// A call's length text ("OO:O4:15") in seconds.
int64_t LengthSeconds(std::string text) {
  std::replace(text.begin(), text.end(), 'O', '0');
  return std::stoll(text.substr(0, 2)) * 3600 + std::stoll(text.substr(3, 2)) * 60 +
         std::stoll(text.substr(6, 2));
}

// Nothing a landline modem needs, and never its hang-up command.
void ExpectNoModemCommands(const CallShell& shell) {
  for (const std::string& line : shell.ModemLines()) {
    EXPECT_NE(line, "ATH0");
    EXPECT_EQ(line.find("S8="), std::string::npos) << line;
    EXPECT_EQ(line.find("S7=45"), std::string::npos) << line;
    EXPECT_EQ(line.rfind("ATDT", 0), std::string::npos) << line;
  }
}

// Answered after 4 seconds, the timer starts by itself; the other side
// hangs up 5 seconds later: the final notes with the length, and the log.
TEST(PhoneCall, AnAnsweredCallIsTimedUntilTheOtherSideHangsUp) {
  CallShell shell(PhoneHangingUpAfter(5));
  StartInPhoneMode(shell);
  std::string lengthShown;
  shell.When([&] { return FinalNotesShown(shell); },
             [&] {
               lengthShown = shell.Row(2);
               shell.PressNow(key::F(1));
             });
  shell.Press(key::kEnter);
  ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::MainScreenFull));

  EXPECT_EQ(FirstLines(shell, 8), PreparedThen({"AT", "AT+CMEE=2", "AT+CLIP=1", "ATD5550110;"}));
  EXPECT_TRUE(HasLine(shell, "AT+CLCC"));
  EXPECT_FALSE(HasLine(shell, "AT+CHUP"));  // the other side ended it
  ExpectNoModemCommands(shell);
  EXPECT_TRUE(Saw(shell, " Dialing..."));
  EXPECT_TRUE(Saw(shell, " Ringing..."));
  EXPECT_TRUE(Saw(shell, " Call timer: OO:OO:O1"));
  EXPECT_NE(lengthShown.find("Call's length was: OO:OO:O"), std::string::npos) << lengthShown;
  const std::string log = shell.dir.Read("vxtr.log");
  EXPECT_NE(log.find("Adams"), std::string::npos);
  EXPECT_NE(log.find("  Telephone number: 555-0110"), std::string::npos);
  EXPECT_EQ(shell.program.call.link, nullptr);
  EXPECT_EQ(shell.modem.PhoneCallState(), std::nullopt);
}

// A busy number (ending in 7), one nobody answers (8), one the network
// cannot reach (3) and no network (6): the phone's final answer to the
// dial shows its message at once, then the redial rules of a landline
// modem, the same voice dial again.
TEST(PhoneCall, BusyAndUnansweredNumbersAreRedialled) {
  struct Case {
    const char* number;
    const char* message;
    int64_t answerMs;  // from the dial to the phone's answer
  };
  const Case cases[] = {{"555-0117", " Busy!", 2000},
                        {"555-0118", " No answer.", 6000},
                        {"555-0113", " No answer.", 1000},
                        {"555-0116", " No dial tone.", 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    sim::ModemRules rules = PhoneRules();
    rules.phone->noAnswerAfterMs = 6000;
    rules.byLastDigit['3'] = DialOutcome::NoCarrier;
    rules.byLastDigit['6'] = DialOutcome::NoDialtone;
    CallShell shell(rules);
    StartInPhoneMode(shell, {{"Moore", "", c.number}});
    int64_t shownMs = 0;
    shell.When([&] { return shell.StatusShows(c.message); },
               [&] { shownMs = shell.machine.clock.NowMs(); });
    shell.StopWhen([&] { return shell.Dials() == 2; });
    shell.Press(key::kEnter);
    EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
    EXPECT_TRUE(Saw(shell, c.message));
    const auto& received = shell.modem.Lines();
    const auto dialled = std::find_if(received.begin(), received.end(), [](const auto& line) {
      return line.text.rfind("ATD", 0) == 0;
    });
    ASSERT_NE(dialled, received.end());
    EXPECT_LE(shownMs - dialled->ms, c.answerMs + 500);
    const std::string dial = "ATD" + std::string(c.number).erase(3, 1) + ";";
    const std::vector<std::string> lines = shell.ModemLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), dial), 2);
    EXPECT_EQ(shell.TryLabel(), " Try #2  ");
    ExpectNoModemCommands(shell);
  }
}

// A phone whose listing holds no whole number in the state field: the
// line says nothing of the call, which is never taken as answered (so no
// timer starts by itself) and goes on being asked after.
TEST(PhoneCall, AListedStateThatIsNoWholeNumberIsIgnored) {
  for (const char* state : {"0.7", "1e11", "-0", "99999999999999999999"}) {
    SCOPED_TRACE(state);
    sim::ModemRules rules = PhoneRules();
    rules.phone->listedStateText = state;
    CallShell shell(rules);
    StartInPhoneMode(shell);
    int64_t dialledMs = -1;
    shell.When([&] { return shell.Dials() == 1; },
               [&] { dialledMs = shell.machine.clock.NowMs(); });
    shell.StopWhen(
        [&] { return dialledMs >= 0 && shell.machine.clock.NowMs() > dialledMs + 10000; });
    shell.Press(key::kEnter);
    EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
    EXPECT_EQ(shell.modem.PhoneCallState(), 0);  // answered at the far end, as the phone knows
    EXPECT_FALSE(shell.program.call.callStarted);
    for (const std::string& status : shell.statuses)
      EXPECT_EQ(status.find("Call timer"), std::string::npos) << status;
    const std::vector<std::string> lines = shell.ModemLines();
    EXPECT_GE(std::count(lines.begin(), lines.end(), "AT+CLCC"), 8);
  }
}

// What follows the first "~" of a number (an extension) and the calling
// card's second half are not dialled with the number: once the call is
// answered they go out as tones, one AT+VTS each; "~" waits the tilde
// delay (a hand-edited one held to the modem's 255 seconds, as on a
// landline), the card's bar a key.
TEST(PhoneCall, TonesAfterTheNumberGoOutOnceAnswered) {
  struct Case {
    const char* number;
    int cardCall;
    const char* tones;
    bool keyWait;
    const char* tildeDelay;
    int64_t waitMs;
  };
  for (const Case& c : {Case{"555-0110~12#", 0, "12#", false, "2", 2000},
                        Case{"555-0110~12#", 0, "12#", false, "300", 255000},
                        Case{"555-0110", 1, "4321", true, "2", 0}}) {
    SCOPED_TRACE(std::string(c.number) + " tilde " + c.tildeDelay);
    CallShell shell(PhoneRules());
    StartInPhoneMode(shell, {{"Office", "", c.number}});
    shell.program.settings.options.cardCall = c.cardCall;
    shell.program.settings.cardNumber = "43-21";
    shell.program.settings.cardPrefix = "";
    shell.program.settings.tildeDelay = c.tildeDelay;
    shell.program.settings.tildeSeconds = TildeSeconds(c.tildeDelay);  // as the file is read
    int64_t answeredMs = 0;
    shell.When([&] { return shell.modem.PhoneCallState() == 0; },
               [&] { answeredMs = shell.machine.clock.NowMs(); });
    if (c.keyWait)
      shell.When([&] { return shell.StatusShows(" Press a key when ready."); },
                 [&] { shell.PressNow(KeyEvent::Plain('x')); });
    // The timer, shown once the tones are out, counts from the answer.
    shell.StopWhen([&] { return shell.StatusText().rfind(" Call timer: ", 0) == 0; });
    shell.Press(key::kEnter);
    EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
    EXPECT_EQ(shell.modem.TonesSent(), c.tones);
    EXPECT_GE(LengthSeconds(shell.program.callRecord.lengthText), c.waitMs / 1000);
    EXPECT_EQ(shell.Dials(), 1);
    EXPECT_TRUE(HasLine(shell, "ATD5550110;"));
    const std::vector<sim::HayesModem::Line>& lines = shell.modem.Lines();
    auto firstTone = std::find_if(lines.begin(), lines.end(),
                                  [](const auto& l) { return l.text.rfind("AT+VTS=", 0) == 0; });
    ASSERT_NE(firstTone, lines.end());
    EXPECT_GE(firstTone->ms, answeredMs + c.waitMs);
    EXPECT_LT(firstTone->ms, answeredMs + c.waitMs + 3000);
    EXPECT_EQ(shell.program.callRecord.number, c.cardCall ? "555-0110|43-21" : c.number);
  }
}

// With keypad tones on, digits typed while the call is timed go out as
// AT+VTS, one a command, and never as a dial.
TEST(PhoneCall, KeypadTonesDuringTheCallGoOutOneAtATime) {
  CallShell shell(PhoneRules());
  StartInPhoneMode(shell);
  shell.program.settings.options.keypadTones = true;
  shell.When([&] { return shell.StatusShows(" Call timer: OO:OO:O1"); },
             [&] {
               shell.PressNow(KeyEvent::Plain('4'));
               shell.PressNow(KeyEvent::Plain('2'));
             });
  shell.StopWhen([&] { return shell.modem.TonesSent() == "42"; });
  shell.Press(key::kEnter);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
  EXPECT_TRUE(Saw(shell, " Call timer: OO:OO:OO   Ringing..."));  // beside the timer text
  EXPECT_TRUE(HasLine(shell, "AT+VTS=4"));
  EXPECT_TRUE(HasLine(shell, "AT+VTS=2"));
  EXPECT_EQ(shell.Dials(), 1);
  ExpectNoModemCommands(shell);
}

// A phone call wakes the program once a second, as the clock on row 25
// does, while it rings and while it is timed, also where the wall clock's
// second turns at another moment than the monotonic one's; the other side's
// hang-up still ends the call within the second.
TEST(PhoneCall, ACallWakesOnceASecondAndStillEndsPromptly) {
  constexpr int64_t kAnswerMs = 40000, kHangUpMs = 40000, kStretchMs = 30000;
  sim::ModemRules rules = PhoneHangingUpAfter(kHangUpMs / 1000);
  rules.phone->answerAfterMs = kAnswerMs;
  rules.phone->noAnswerAfterMs = 2 * kAnswerMs;
  CallShell shell(rules);
  shell.machine.clock.StepWallClockMs(400);
  StartInPhoneMode(shell);
  std::vector<int64_t> wakes;  // over each stretch: ringing, then timed
  int64_t fromMs = 0, fromWaits = 0, notesMs = 0;
  for (const std::string shown : {" Ringing...", " Call timer: OO:OO:O1"}) {
    shell.When([&, shown] { return shell.StatusShows(shown); },
               [&] {
                 fromMs = shell.machine.clock.NowMs();
                 fromWaits = shell.machine.waiter.Waits();
               });
    shell.When([&] { return shell.machine.clock.NowMs() >= fromMs + kStretchMs; },
               [&] { wakes.push_back(shell.machine.waiter.Waits() - fromWaits); });
  }
  shell.When([&] { return FinalNotesShown(shell); },
             [&] {
               notesMs = shell.machine.clock.NowMs();
               shell.PressNow(key::F(1));
             });
  shell.Press(key::kEnter);
  ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::MainScreenFull));
  ASSERT_EQ(wakes.size(), 2u);
  for (const int64_t count : wakes) {
    EXPECT_GE(count, kStretchMs / 1000 - 1);
    EXPECT_LE(count, kStretchMs / 1000 + 1);
  }
  const auto& received = shell.modem.Lines();
  const auto dialled = std::find_if(received.begin(), received.end(), [](const auto& line) {
    return line.text.rfind("ATD", 0) == 0;
  });
  ASSERT_NE(dialled, received.end());
  const int64_t hungUpMs = dialled->ms + kAnswerMs + kHangUpMs;
  EXPECT_GE(notesMs, hungUpMs);
  EXPECT_LE(notesMs, hungUpMs + 1200);
}

// Esc while it rings cancels the call on the phone with AT+CHUP (ATH where
// the phone refuses that), and so does Esc while a slow phone has not yet
// answered the dial, at once; Esc in the timer ends the taken call there too.
TEST(PhoneCall, EscEndsTheCallOnThePhone) {
  struct Case {
    bool refuseChup;
    bool taken;
    bool beforeTheDialsOk = false;
  };
  constexpr int kSlowOkMs = 5000;
  for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true},
                        Case{false, false, true}}) {
    SCOPED_TRACE(std::string(c.refuseChup ? "CHUP refused" : "CHUP") + (c.taken ? ", taken" : "") +
                 (c.beforeTheDialsOk ? ", before the dial's OK" : ""));
    sim::ModemRules rules = PhoneRules();
    rules.byLastDigit['0'] = DialOutcome::Nothing;  // rings until it is hung up
    if (c.refuseChup) rules.refused = {"+CHUP"};
    if (c.beforeTheDialsOk) rules.slowOkMs = kSlowOkMs;
    CallShell shell(rules);
    StartInPhoneMode(shell);
    if (c.beforeTheDialsOk)
      shell.When([&] { return shell.Dials() == 1; }, [&] { shell.PressNow(key::kEsc); });
    else
      shell.When([&] { return shell.StatusShows(" Ringing..."); },
                 [&] { shell.PressNow(c.taken ? key::kEnter : key::kEsc); });
    if (c.taken) {
      // Esc while the phone's answer to a listing is on its way: that OK
      // is not the answer to AT+CHUP.
      shell.When(
          [&] {
            return shell.StatusShows(" Call timer: OO:OO:O2") && shell.program.call.phone.asking;
          },
          [&] { shell.PressNow(key::kEsc); });
      shell.When([&] { return FinalNotesShown(shell); },
                 [&] {
                   EXPECT_EQ(shell.modem.PhoneCallState(), std::nullopt);
                   shell.PressNow(key::F(1));
                 });
    }
    shell.Press(key::kEnter);
    ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::MainScreenFull));
    EXPECT_EQ(shell.modem.PhoneCallState(), std::nullopt);
    EXPECT_TRUE(HasLine(shell, "AT+CHUP"));
    EXPECT_EQ(HasLine(shell, "ATH"), c.refuseChup);
    EXPECT_EQ(Saw(shell, " Returning to the menu..."), !c.taken);
    EXPECT_EQ(std::filesystem::exists(shell.dir / "vxtr.log"), c.taken);
    ExpectNoModemCommands(shell);
    EXPECT_EQ(shell.program.call.link, nullptr);
    if (c.beforeTheDialsOk) {
      const auto& lines = shell.modem.Lines();
      const auto dial = std::find_if(lines.begin(), lines.end(), [](const auto& line) {
        return line.text.rfind("ATD", 0) == 0;
      });
      ASSERT_NE(dial, lines.end());
      ASSERT_NE(dial + 1, lines.end());
      EXPECT_EQ(dial[1].text, "AT+CHUP");
      EXPECT_LT(dial[1].ms, dial->ms + kSlowOkMs);  // not held until the OK came
    }
  }
}

// An error while the call rings that is no answer to the dial (a late
// answer to a listing or a tone, a line of the phone's own) ends nothing:
// the call goes on and is taken when the other side answers.
TEST(PhoneCall, AStrayErrorWhileItRingsLetsTheCallGoOn) {
  for (const char* stray : {"\r\nERROR\r\n", "\r\n+CME ERROR: 100\r\n"}) {
    SCOPED_TRACE(stray);
    CallShell shell(PhoneRules());
    StrayLinesConnector strays(shell.connector);
    shell.program.modem = &strays;
    StartInPhoneMode(shell);
    shell.When([&] { return shell.StatusShows(" Ringing..."); }, [&] { strays.stray = stray; });
    shell.StopWhen([&] { return shell.StatusShows(" Call timer: OO:OO:O1"); });
    shell.Press(key::kEnter);
    EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
    EXPECT_TRUE(shell.AllStepsDone());
    EXPECT_EQ(shell.program.call.refusal, "");
    EXPECT_EQ(shell.Dials(), 1);
    EXPECT_EQ(shell.modem.PhoneCallState(), 0);  // the call is up and timed
  }
}

// A word that ends the call (here NO CARRIER) while the phone still lists
// it, while it rings or while it is timed: the program asks, and ends that
// call (AT+CHUP) before it dials again or shows the final notes.
TEST(PhoneCall, ACallThePhoneStillListsIsEndedOnThePhone) {
  struct Case {
    const char* what;
    bool taken;
  } cases[] = {{"ringing: then redialled", false}, {"timed: then its final notes", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::ModemRules rules = PhoneRules();
    if (!c.taken) rules.byLastDigit['0'] = DialOutcome::Nothing;  // rings until it is hung up
    CallShell shell(rules);
    StrayLinesConnector strays(shell.connector);
    shell.program.modem = &strays;
    StartInPhoneMode(shell);
    shell.When([&] { return shell.StatusShows(c.taken ? " Call timer: OO:OO:O2" : " Ringing..."); },
               [&] { strays.stray = "\r\nNO CARRIER\r\n"; });
    if (c.taken) shell.StopWhen([&] { return FinalNotesShown(shell); });
    else shell.StopWhen([&] { return shell.Dials() == 2; });
    shell.Press(key::kEnter);
    EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
    EXPECT_TRUE(shell.AllStepsDone());
    EXPECT_EQ(Saw(shell, " No answer."), !c.taken);
    const std::vector<std::string> lines = shell.ModemLines();
    const auto dial = std::find(lines.begin(), lines.end(), "ATD5550110;");
    const auto redial = std::find(dial + 1, lines.end(), "ATD5550110;");
    EXPECT_NE(std::find(dial, redial, "AT+CHUP"), redial);
    if (c.taken) {
      EXPECT_EQ(shell.modem.PhoneCallState(), std::nullopt);
    }
  }
}

// A phone's call is asked for its state once a second for as long as it
// rings: what the phone answers is not piled up for the whole wait.
TEST(PhoneCall, ALongRingHoldsNoGrowingAnswers) {
  sim::ModemRules rules = PhoneRules();
  rules.byLastDigit['0'] = DialOutcome::Nothing;  // rings until it is hung up
  CallShell shell(rules);
  StartInPhoneMode(shell);
  int64_t ringingMs = 0;
  size_t held = 0;
  shell.When([&] { return shell.StatusShows(" Ringing..."); },
             [&] { ringingMs = shell.machine.clock.NowMs(); });
  shell.When([&] { return shell.machine.clock.NowMs() >= ringingMs + 600'000; },
             [&] {
               held = shell.program.call.lastChunk.size() + shell.program.call.modemResponse.size();
               shell.PressNow(key::kEsc);
             });
  shell.Press(key::kEnter);
  ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::MainScreenFull));
  EXPECT_LT(held, 1000u);  // ten minutes of call listings are many times that
}

// An initialisation string changed for the phone is sent after AT+CLIP=1;
// the phone refusing it is told on row 25 and the call goes on.
TEST(PhoneCall, AChangedInitialisationStringIsSentAndItsRefusalNoted) {
  sim::ModemRules rules = PhoneRules();
  rules.refused = {"+CSCS"};
  CallShell shell(rules);
  StartInPhoneMode(shell);
  shell.program.settings.initString = "AT+CSCS=\"GSM\"";
  shell.StopWhen([&] { return shell.Dials() == 1; });
  shell.Press(key::kEnter);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
  EXPECT_EQ(FirstLines(shell, 8),
            PreparedThen({"AT", "AT+CMEE=2", "AT+CLIP=1", "AT+CSCS=\"GSM\""}));
  EXPECT_TRUE(Saw(shell, " Modem refused AT+CSCS=\"GSM\""));
}

// The phone going away: before the call is up, the modem error line and the
// port released; while the call is timed, the timer goes on.
TEST(PhoneCall, APhoneThatGoesAwayReleasesThePort) {
  struct Case {
    int64_t vanishMs;  // after the phone was made (the main screen's first wait)
    bool timerKept;
  };
  // Preparing (AT at 1 s), ringing (the dial at 4 s, ringing from 5 s), timed (from 8 s).
  for (const Case& c : {Case{1500, false}, Case{5500, false}, Case{10000, true}}) {
    SCOPED_TRACE(c.vanishMs);
    sim::ModemRules rules = PhoneRules();
    rules.vanishAfterMs = c.vanishMs;
    CallShell shell(rules);
    StartInPhoneMode(shell);
    const std::string errorLine =
        " Modem doesn't respond to any commands. Fix and press ENTER to restart program.";
    if (c.timerKept) {
      shell.When([&] { return shell.machine.clock.ElapsedMs() > c.vanishMs + 3000; },
                 [&] {
                   EXPECT_EQ(shell.program.call.link, nullptr);
                   EXPECT_EQ(shell.StatusText().substr(0, 13), " Call timer: ");
                   shell.PressNow(key::kEsc);
                 });
      shell.When([&] { return FinalNotesShown(shell); }, [&] { shell.PressNow(key::F(1)); });
    } else {
      shell.When([&] { return shell.Row(25).substr(0, errorLine.size()) == errorLine; },
                 [&] {
                   EXPECT_EQ(shell.program.call.link, nullptr);
                   shell.PressNow(key::kEnter);
                 });
    }
    shell.Press(key::kEnter);
    ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::MainScreenFull));
    EXPECT_EQ(shell.program.call.link, nullptr);
    EXPECT_EQ(std::filesystem::exists(shell.dir / "vxtr.log"), c.timerKept);
  }
}

// The phone going away while the tones after the number go out: the call
// was taken when the other side answered, so it is timed from then on (the
// tones included) and logged like any other.
TEST(PhoneCall, APhoneGoneWhileTonesGoOutLeavesTheAnsweredCallTimed) {
  sim::ModemRules rules = PhoneRules();
  rules.vanishAfterMs = 9500;  // the dial at 4 s, answered at 8 s, tones after a 2-second "~"
  CallShell shell(rules);
  StartInPhoneMode(shell, {{"Office", "", "555-0110~12"}});
  std::string answeredAt;
  shell.When([&] { return shell.program.call.phone.status == PhoneCallStatus::Active; },
             [&] { answeredAt = TimeText(shell.machine.clock); });
  shell.When([&] { return shell.StatusShows(" Call timer: OO:OO:O5"); },
             [&] {
               EXPECT_EQ(shell.program.call.link, nullptr);
               shell.PressNow(key::kEsc);
             });
  shell.When([&] { return FinalNotesShown(shell); }, [&] { shell.PressNow(key::F(1)); });
  shell.Press(key::kEnter);
  ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::MainScreenFull));
  EXPECT_EQ(shell.modem.TonesSent(), "");  // gone before the first tone
  EXPECT_EQ(shell.program.callRecord.startTime, answeredAt);
  EXPECT_EQ(shell.program.callRecord.lengthText, "OO:OO:O5");
  const std::string log = shell.dir.Read("vxtr.log");
  EXPECT_NE(log.find("Office"), std::string::npos);
  EXPECT_NE(log.find("  Telephone number: 555-0110~12"), std::string::npos);
}

bool OfferShown(const CallShell& shell, const std::string& caller) {
  return shell.Row(13).find("Incoming call from " + caller) != std::string::npos;
}

// In phone mode the port stays open on the main list, and the list sleeps
// until a key or the phone's data: no wake in ten idle seconds.
TEST(PhoneCall, TheMainListSleepsWithThePhonesPortOpen) {
  CallShell shell(PhoneRules());
  StartInPhoneMode(shell);
  ASSERT_NE(shell.program.idlePhone.link, nullptr);
  const int64_t waits = shell.machine.waiter.Waits();
  const int64_t idleWaits = shell.machine.waiter.IdleWaits();
  shell.machine.keys.Press(key::kTab, shell.machine.clock.NowMs() + 10000);
  shell.Run(Route::MainScreenReentry);
  EXPECT_EQ(shell.machine.waiter.Waits() - waits, 2);  // to the key, and after it
  EXPECT_EQ(shell.machine.waiter.IdleWaits() - idleWaits, 2);
  EXPECT_EQ(shell.connector.Opens(), 1);
  EXPECT_NE(shell.program.idlePhone.link, nullptr);
  EXPECT_EQ(shell.ModemLines(), kIdlePreparation);  // nothing more is asked of an idle phone
}

// A phone that could not be opened when the list was first shown (not
// plugged in) and is there when the list is shown again: its port is
// prepared as it is opened, so the next call coming in names its caller.
TEST(PhoneCall, APhoneThatComesBackIsPreparedForCallsComingIn) {
  sim::ModemRules rules = PhoneRules();
  rules.phone->incoming = sim::PhoneRules::Incoming{"5550111", 20000};
  CallShell shell(rules);
  shell.connector.FailOpening(true);
  std::string offer;
  shell.When([] { return true; },
             [&] {
               EXPECT_EQ(shell.program.idlePhone.link, nullptr);
               shell.connector.FailOpening(false);
               shell.PressNow(key::F(1));  // the options menu, and back to the list
               shell.machine.keys.Press(key::kEsc, shell.machine.clock.NowMs() + 1000);
             });
  shell.When([&] { return shell.Row(13).find("Incoming call from") != std::string::npos; },
             [&] {
               offer = shell.Row(13);
               shell.PressNow(key::kEsc);
             });
  StartInPhoneMode(shell);
  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_NE(offer.find("Incoming call from Baker"), std::string::npos) << offer;
  EXPECT_EQ(FirstLines(shell, 4), kIdlePreparation);
}

// A call from a list entry's number (the last seven digits the same): the
// window names the entry, Enter answers with ATA and times the call, and
// the log has the entry's name and the caller's number.
TEST(PhoneCall, AnIncomingCallFromAListEntryIsAnsweredAndLogged) {
  sim::ModemRules rules = PhoneHangingUpAfter(4);
  rules.phone->incoming = sim::PhoneRules::Incoming{"+15555550111", 5000};
  CallShell shell(rules);
  shell.When([&] { return OfferShown(shell, "Baker"); }, [&] { shell.PressNow(key::kEnter); });
  shell.When([&] { return FinalNotesShown(shell); }, [&] { shell.PressNow(key::F(1)); });
  StartInPhoneMode(shell);
  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_TRUE(HasLine(shell, "ATA"));
  EXPECT_FALSE(HasLine(shell, "AT+CHUP"));  // the caller hung up
  ExpectNoModemCommands(shell);
  const std::string log = shell.dir.Read("vxtr.log");
  EXPECT_EQ(log.find("Baker"), log.find("\r\n\r\n") + 4) << log;  // the call line's label
  EXPECT_NE(log.find("  Telephone number: +15555550111"), std::string::npos) << log;
  EXPECT_EQ(log.find("Unknown"), std::string::npos);
  EXPECT_EQ(shell.modem.PhoneCallState(), std::nullopt);
  EXPECT_NE(shell.program.idlePhone.link, nullptr);  // open again for the next call
}

// What the phone reports of a caller that no entry matches is shown and
// logged with its control characters left out: ESC sequences, BEL and NUL
// from a caller never reach the terminal or the log.
TEST(PhoneCall, AHostileCallersDataIsShownAndLoggedPrintableOnly) {
  sim::ModemRules rules = PhoneHangingUpAfter(2);
  const std::string number = std::string("+49\x1b[2J30\x07") + "123" + '\0' + "4";
  rules.phone->incoming = sim::PhoneRules::Incoming{number, 5000};
  rules.phone->incomingName = "Eve\x1b]0;owned\x07\x9b";
  CallShell shell(rules);
  std::string offer;
  shell.When([&] { return shell.Row(13).find("Incoming call from") != std::string::npos; },
             [&] {
               offer = shell.Row(13);
               shell.PressNow(key::kEnter);
             });
  shell.When([&] { return FinalNotesShown(shell); }, [&] { shell.PressNow(key::F(1)); });
  StartInPhoneMode(shell);
  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_NE(offer.find("Incoming call from Eve]0;owned "), std::string::npos) << offer;
  const std::string log = shell.dir.Read("vxtr.log");
  EXPECT_NE(log.find("Eve]0;owned"), std::string::npos) << log;
  EXPECT_NE(log.find("  Telephone number: +49[2J301234"), std::string::npos) << log;
  // The log's own text is code page 437 (its rules of box characters among it).
  for (char c : log) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte == '\r' || byte == '\n' || (byte >= ' ' && byte != 0x7F && byte != 0x9B))
        << int(byte);
  }
}

// A number no entry has is shown as it is, a withheld one as "Unknown
// caller"; Esc rejects the call with AT+CHUP; left alone, the window closes
// by itself once the caller gives up. Neither is logged.
TEST(PhoneCall, AnIncomingCallRejectedOrLeftToRingIsNotLogged) {
  struct Case {
    const char* number;
    const char* shown;
    bool reject;
  };
  for (const Case& c :
       {Case{"+4930123456", "+4930123456", true}, Case{"", "Unknown caller", false}}) {
    SCOPED_TRACE(c.shown);
    sim::ModemRules rules = PhoneRules();
    rules.phone->incoming = sim::PhoneRules::Incoming{c.number, 5000};
    CallShell shell(rules);
    int64_t shownMs = 0;
    shell.When([&] { return OfferShown(shell, c.shown); },
               [&] {
                 shownMs = shell.machine.clock.NowMs();
                 if (c.reject) shell.PressNow(key::kEsc);
               });
    shell.When([&] { return shownMs != 0 && !OfferShown(shell, c.shown); },
               [&] {
                 EXPECT_EQ(shell.modem.PhoneCallState(), std::nullopt);
                 // Left alone: five rings 3 seconds apart, then the window's wait for another.
                 if (!c.reject) {
                   EXPECT_GE(shell.machine.clock.NowMs() - shownMs, 12000);
                 }
               });
    StartInPhoneMode(shell);
    EXPECT_TRUE(shell.AllStepsDone());
    EXPECT_EQ(HasLine(shell, "AT+CHUP"), c.reject);
    EXPECT_FALSE(HasLine(shell, "ATA"));
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "vxtr.log"));
  }
}

// The phone going away while the list waits: the port is let go without a
// word; while its call is offered: the modem error line, then the list.
TEST(PhoneCall, APhoneThatGoesAwayWhileNoCallIsUnderWayIsLetGo) {
  {
    SCOPED_TRACE("the list waits");
    sim::ModemRules rules = PhoneRules();
    rules.vanishAfterMs = 3000;
    CallShell shell(rules);
    StartInPhoneMode(shell);
    ASSERT_NE(shell.program.idlePhone.link, nullptr);
    shell.machine.keys.Press(key::kTab, shell.machine.clock.NowMs() + 5000);
    shell.Run(Route::MainScreenReentry);
    EXPECT_EQ(shell.program.idlePhone.link, nullptr);
    EXPECT_EQ(shell.Row(25).find("Modem doesn't respond"), std::string::npos);
  }
  {
    SCOPED_TRACE("it rings");
    sim::ModemRules rules = PhoneRules();
    rules.phone->incoming = sim::PhoneRules::Incoming{"5550111", 2000};
    rules.vanishAfterMs = 4000;
    CallShell shell(rules);
    const std::string errorLine = " Modem doesn't respond to any commands.";
    shell.When([&] { return OfferShown(shell, "Baker"); }, [] {});
    shell.When([&] { return shell.Row(25).substr(0, errorLine.size()) == errorLine; },
               [&] {
                 EXPECT_EQ(shell.program.idlePhone.link, nullptr);
                 shell.PressNow(key::kEnter);
               });
    StartInPhoneMode(shell);
    EXPECT_TRUE(shell.AllStepsDone());
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "vxtr.log"));
  }
}

}  // namespace
}  // namespace vox::test
