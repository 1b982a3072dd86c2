// What real modems do that a well-behaved one does not, each run through the
// whole call road against the simulated modem: what the user sees, what the
// modem receives, and that the port is given back.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "call_fixture.h"

namespace vox::test {
namespace {

using sim::DialOutcome;
using sim::ModemRules;

const std::string kHangUp = "ATH0";
const std::string kRegisters = "AT S8=2 S11=100";
const std::string kInit = "AT S7=45 M1 X4 V1 Q0 L3";
const std::string kDial = "ATDT5550110";
const std::string kErrorLine =
    " Modem doesn't respond to any commands. Fix and press ENTER to restart program.";

// The text inside a window's double border on rows 9 to 24, its rows joined
// by blanks, so that a message wrapped over several rows reads as one.
std::string WindowText(const CallShell& shell) {
  const std::string border = "\u2551";  // ║
  std::string text;
  for (int row = 9; row <= 24; ++row) {
    const std::string line = shell.Row(row);
    const size_t left = line.find(border);
    const size_t right = line.rfind(border);
    if (left == std::string::npos || right == left) continue;
    std::string inside = line.substr(left + border.size(), right - left - border.size());
    inside.erase(0, inside.find_first_not_of(' '));
    inside.erase(inside.find_last_not_of(' ') + 1);
    if (!inside.empty()) text += (text.empty() ? "" : " ") + inside;
  }
  return text;
}

bool Shows(const CallShell& shell, const std::string& text) {
  return shell.Row(25).find(text) != std::string::npos ||
         WindowText(shell).find(text) != std::string::npos;
}

// Once the call is taken the modem is gone and its port given back; Esc ends
// the call and the run stops at the final notes.
void EndTheCallWithoutTheModem(CallShell& shell) {
  shell.When(
      [&shell] {
        return shell.Row(20).find("Press ESC when your call is done.") != std::string::npos;
      },
      [&shell] {
        EXPECT_EQ(shell.program.call.link, nullptr);
        shell.PressNow(key::kEsc);
      });
  shell.StopWhen([&shell] { return FinalNotesShown(shell); });
}

enum class Ends {
  Waiting,     // the call progress waits for the far end: the run stops there
  Redialled,   // the number is dialled a second time
  BackToList,  // after the answer key the restart path brings the list back
};

struct Behaviour {
  std::string name;  // the test's name
  std::string what;
  std::function<void(ModemRules&)> modem;
  std::vector<std::string> shown;  // texts the user sees, one after another
  Ends ends;
  std::vector<std::string> received;              // every command line the modem receives
  std::optional<KeyEvent> answer = std::nullopt;  // pressed once the last text shows
  std::function<void(CallShell&)> setUp = [](CallShell&) {};
};

void PrintTo(const Behaviour& b, std::ostream* os) { *os << b.what; }

class ModemBehaviour : public ::testing::TestWithParam<Behaviour> {};

TEST_P(ModemBehaviour, SeenReceivedAndReleased) {
  const Behaviour& b = GetParam();
  SCOPED_TRACE(b.what);
  ModemRules rules = DialRules('0', DialOutcome::Nothing);
  b.modem(rules);
  CallShell shell(rules);
  shell.StartWithList(3);
  b.setUp(shell);
  for (size_t i = 0; i < b.shown.size(); ++i) {
    const bool last = i + 1 == b.shown.size();
    shell.When([&shell, &b, i] { return Shows(shell, b.shown[i]); },
               [&shell, &b, last] {
                 if (last && b.answer) shell.PressNow(*b.answer);
               });
  }
  if (b.ends == Ends::Waiting) shell.StopWhen([] { return true; });
  if (b.ends == Ends::Redialled) shell.StopWhen([&] { return shell.Dials() == 2; });
  shell.Press(key::kEnter);
  const bool reachedTheList = shell.RunUntil(Route::MainScreenReentry, Route::RestartPath);

  EXPECT_TRUE(shell.AllStepsDone()) << "row 25 showed: " << ::testing::PrintToString(shell.statuses)
                                    << "; the window: " << WindowText(shell);
  EXPECT_EQ(reachedTheList, b.ends == Ends::BackToList);
  EXPECT_EQ(shell.ModemLines(), b.received);
  if (b.ends == Ends::BackToList) {
    // The port is closed (DTR dropped, and with a real port its lock gone)
    // and the program goes on.
    EXPECT_EQ(shell.program.call.link, nullptr);
    EXPECT_EQ(shell.modem.DtrDrops(), shell.connector.Opens());
    EXPECT_TRUE(shell.program.problemLines.empty());
  }
}

const Behaviour kBehaviours[] = {
    {"RegisterLineRefused",
     "the register line refused: noted, and the modem is prepared on",
     [](ModemRules& r) { r.refused = {"S11"}; },
     {" Modem refused AT S8=2 S11=100", " Preparing the modem...", " Dialing...", kLiftPhone},
     Ends::Waiting,
     {kHangUp, kRegisters, kInit, kDial}},
    {"InitStringRefused",
     "the initialisation string refused: the window, then the list",
     [](ModemRules& r) { r.refused = {"M1"}; },
     {"The modem answered ERROR to AT S7=45 M1 X4 V1 Q0 L3. Change the initialization "
      "string in Configure Voxtrel. Press a key to return to the list."},
     Ends::BackToList,
     {kHangUp, kRegisters, kInit},
     key::kSpace},
    {"HangUpRefused",
     "the hang-up command refused",
     [](ModemRules& r) { r.refused = {"H0"}; },
     {"The modem answered ERROR to ATH0. Change the hang-up command in Configure Voxtrel."},
     Ends::BackToList,
     {kHangUp},
     key::kSpace},
    {"DialRefused",
     "a dial command longer than the modem takes: refused, not redialled",
     [](ModemRules&) {},
     {"The modem answered ERROR to the dial command: the number was not dialled. Check it "
      "and the dial prefix."},
     Ends::BackToList,
     {kHangUp, kRegisters, kInit, "ATDT" + std::string(45, '5')},
     key::kSpace,
     [](CallShell& shell) { shell.program.list.entries[0].number = std::string(45, '5'); }},
    {"NoAnswerWord",
     "NO ANSWER is no answer: redialled",
     [](ModemRules& r) { r.byLastDigit['0'] = DialOutcome::NoAnswer; },
     {" No answer."},
     Ends::Redialled,
     {kHangUp, kRegisters, kInit, kDial, kHangUp, kRegisters, kInit, kDial}},
    {"NoDialToneWithABlank",
     "another maker's NO DIAL TONE: redialled",
     [](ModemRules& r) {
       r.wording = sim::Wording::Spaced;
       r.byLastDigit['0'] = DialOutcome::NoDialtone;
     },
     {" No dial tone."},
     Ends::Redialled,
     {kHangUp, kRegisters, kInit, kDial, kHangUp, kRegisters, kInit, kDial}},
    {"RingingAndVoice",
     "RINGING and VOICE shown while the call goes on",
     [](ModemRules& r) {
       r.wording = sim::Wording::Spaced;
       r.byLastDigit['0'] = DialOutcome::NoCarrier;
     },
     {" RINGING: lift phone, ENTER to talk.", " VOICE: lift phone, ENTER to talk."},
     Ends::Waiting,
     {kHangUp, kRegisters, kInit, kDial}},
    {"DsrDownAsked",
     "a modem that never raises DSR is asked, and dials",
     [](ModemRules& r) { r.dsrLow = true; },
     {kLiftPhone},
     Ends::Waiting,
     {"AT", kHangUp, kRegisters, kInit, kDial}},
    {"DsrDownAndSilent",
     "a modem that never raises DSR and does not answer: the error line",
     [](ModemRules& r) {
       r.dsrLow = true;
       r.silent = true;
     },
     {kErrorLine},
     Ends::BackToList,
     {"AT"},
     key::kEnter},
    {"DsrDownAndRefusing",
     "a modem that never raises DSR and refuses every command: it is there",
     [](ModemRules& r) {
       r.dsrLow = true;
       r.refused = {"AT"};
     },
     {"The modem answered ERROR to ATH0. Change the hang-up command in Configure Voxtrel."},
     Ends::BackToList,
     {"AT", kHangUp},
     key::kSpace},
    {"SlowOk",
     "a slow OK is still an OK",
     [](ModemRules& r) { r.slowOkMs = 1800; },
     {kLiftPhone},
     Ends::Waiting,
     {kHangUp, kRegisters, kInit, kDial}},
    {"GoneWhilePrepared",
     "the modem gone while the modem is prepared",
     [](ModemRules& r) { r.vanishAfterMs = 2500; },
     {kErrorLine},
     Ends::BackToList,
     {kHangUp, kRegisters},
     key::kEnter},
    {"GoneInTheCallProgress",
     "the modem gone while the call progress waits",
     [](ModemRules& r) { r.vanishAfterMs = 30000; },
     {kLiftPhone, kErrorLine},
     Ends::BackToList,
     {kHangUp, kRegisters, kInit, kDial},
     key::kEnter},
    {"EscapeWithoutCR",
     "the escape of the hang-up command goes out without CR",
     [](ModemRules&) {},
     {kLiftPhone},
     Ends::Waiting,
     {"+++ATH0", kRegisters, kInit, kDial},
     std::nullopt,
     [](CallShell& shell) { shell.program.settings.hangUpCommand = "+++^MATH0"; }},
};

INSTANTIATE_TEST_SUITE_P(RealModems, ModemBehaviour, ::testing::ValuesIn(kBehaviours),
                         [](const ::testing::TestParamInfo<Behaviour>& info) {
                           return info.param.name;
                         });

// The calling card: a key pressed at once, while the modem still dials the
// first part, is kept; the second part goes out after the first part's OK,
// so the dial is not aborted, and the card number is dialled as tones.
TEST(ModemCalls, TheCallingCardWaitsForTheFirstPartToBeDialled) {
  CallShell shell(DialRules('0', DialOutcome::Nothing));
  shell.StartWithList(3);
  Settings& settings = shell.program.settings;
  settings.options.cardCall = true;
  settings.cardPrefix = "0-";
  settings.cardNumber = "4711";
  shell.When([&] { return shell.StatusShows(" Press a key when ready."); },
             [&] { shell.PressNow(key::kSpace); });
  shell.StopWhen([&] { return shell.StatusShows(kLiftPhone); });
  shell.Press(key::kEnter);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_EQ(shell.ModemLines(),
            (std::vector<std::string>{kHangUp, kRegisters, kInit, "ATDT05550110;", "atdt4711"}));
  EXPECT_EQ(shell.modem.TonesSent(), "4711");
  EXPECT_TRUE(shell.modem.OffHook());
  EXPECT_EQ(std::count(shell.statuses.begin(), shell.statuses.end(), " No answer."), 0);
}

// A word of the modem on row 25 (RINGING while it waits; ERROR beside the
// call timer when it refused keypad tones) takes the text's place, never the
// date's: the longest date's bar stands right after the text, and the screen
// sleeps up to a second before the clock is drawn again.
TEST(ModemCalls, AWordOfTheModemLeavesTheStatusRowsDateInPlace) {
  for (const bool keypadTones : {false, true}) {
    SCOPED_TRACE(keypadTones ? "ERROR to keypad tones" : "RINGING");
    ModemRules rules = DialRules('0', DialOutcome::NoCarrier);
    rules.wording = sim::Wording::Spaced;
    if (keypadTones) rules.refused = {"DT7"};
    CallShell shell(rules);
    shell.StartWithList(3);
    shell.program.settings.options.keypadTones = keypadTones;
    std::string dateBefore;
    shell.When([&] { return shell.StatusShows(" Dialing..."); },
               [&] { dateBefore = shell.At(25, 37, 22); });
    if (keypadTones) {
      shell.When([&] { return shell.StatusShows(" Call timer: OO:OO:OO"); },
                 [&] { shell.PressNow(KeyEvent::Plain('7')); });
      shell.When([&] { return shell.Row(19).find("Press keypad keys.") != std::string::npos; },
                 [&] { shell.PressNow(key::kEnter); });
    }
    const std::string word = keypadTones ? "ERROR" : "RINGING";
    shell.StopWhen([&] { return shell.Row(25).find(word) != std::string::npos; });
    shell.Press(key::kEnter);
    EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
    EXPECT_TRUE(shell.AllStepsDone());
    EXPECT_EQ(shell.At(25, 37, 22), dateBefore);
  }
}

// A call that keypad tones have started is being timed: when the modem goes
// away the port is given back, but the timer goes on (the user may still be
// talking on the handset) and the call is logged as any other.
TEST(ModemCalls, AStartedCallKeepsItsTimerWhenTheModemGoesAway) {
  ModemRules rules = DialRules('0', DialOutcome::Nothing);
  rules.vanishAfterMs = 40000;
  CallShell shell(rules);
  shell.StartWithList(3);
  shell.program.settings.options.keypadTones = true;
  shell.When([&] { return shell.StatusShows(" Call timer: OO:OO:OO"); },
             [&] { shell.PressNow(KeyEvent::Plain('7')); });
  shell.When([&] { return shell.Row(19).find("Press keypad keys.") != std::string::npos; },
             [&] { shell.PressNow(key::kEnter); });
  EndTheCallWithoutTheModem(shell);
  shell.Press(key::kEnter);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_EQ(shell.modem.DtrDrops(), 1);
  EXPECT_EQ(shell.machine.speaker.beeps, 1);
}

// Enter pressed as the modem goes away, before the call progress has noticed
// (a link that tells of its loss only when written to): the call is taken
// all the same, since the user talks on the handset; the hang-up command has
// nothing left to go to, the port is given back and the call is timed.
TEST(ModemCalls, EnterAsTheModemGoesAwayStillTakesTheCall) {
  ModemRules rules = DialRules('0', DialOutcome::Nothing);
  rules.vanishAfterMs = 30000;
  CallShell shell(rules);
  const int64_t goneAtMs = shell.machine.clock.NowMs() + *rules.vanishAfterMs;
  shell.StartWithList(3);
  shell.When([&] { return shell.StatusShows(kLiftPhone); },
             [&] { shell.machine.keys.Press(key::kEnter, goneAtMs); });
  EndTheCallWithoutTheModem(shell);
  shell.Press(key::kEnter);
  EXPECT_FALSE(shell.RunUntil(Route::MainScreenReentry, Route::Exit));
  EXPECT_TRUE(shell.AllStepsDone()) << ::testing::PrintToString(shell.statuses);
  EXPECT_EQ(shell.ModemLines(), (std::vector<std::string>{kHangUp, kRegisters, kInit, kDial}));
  EXPECT_EQ(shell.modem.DtrDrops(), 1);
  EXPECT_EQ(shell.machine.speaker.beeps, 1);
}

}  // namespace
}  // namespace vox::test
