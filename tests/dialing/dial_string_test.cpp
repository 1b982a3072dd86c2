// The dial command the modem receives, from a composed number.
#include "dialing/dial_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "dial_rig.h"
#include "support/keys.h"

namespace vox::test {
namespace {

using Tweak = std::function<void(Settings&)>;

// The call attempt's order: compose once, take out the numbers to ignore,
// write the dial command.
struct Dialled {
  ComposedNumber composed;
  int dialWait;
};
Dialled Dial(DialRig& rig, const std::string& number) {
  ComposedNumber composed = ComposeNumber(number, rig.settings);
  composed.text = RemoveIgnored(composed.text, rig.settings.ignoreNumbers);
  int wait = SendDialString(rig.ctx, composed.text);
  return {composed, wait};
}

TEST(DialString, WorkedExamples) {
  struct Case {
    std::string number;
    Tweak tweak;
    std::string composed;
    std::string written;
    int dialWait;
  };
  const Case cases[] = {
      {"555-0134",
       [](Settings& s) {
         s.dialPrefix = "9,";
         s.options.prefixCall = true;
       },
       "9,555-0134", "ATDT9,5550134\r", 3},
      {"A555-0188~12", [](Settings& s) { s.macros[0] = "1-800-"; }, "1-800-555-0188~12",
       "ATDT18005550188,12\r", 5},
      {"A555-0188~12",
       [](Settings& s) {
         s.macros[0] = "1-800-";
         s.dialMode = "P";
       },
       "1-800-555-0188~12", "ATDP18005550188,12\r", 12},
      {"A5550111",
       [](Settings& s) {
         s.macros[0] = "B~";
         s.macros[1] = "*70";
       },
       "*70~5550111", "ATDT*70,5550111\r", 5},
      {"1-999-555-0101", [](Settings& s) { s.ignoreNumbers = "1-999-"; }, "555-0101",
       "ATDT5550101\r", 3},
      {"(212)555-0199",
       [](Settings& s) {
         s.options.cardCall = true;
         s.cardPrefix = "0-";
         s.cardNumber = "4444-1234";
       },
       "0-(212)555-0199|4444-1234", "ATDT02125550199;\ratdt44441234\r", 3},
      {"555-0100", [](Settings& s) { s.options.keypadTones = true; }, "555-0100", "ATDT5550100;\r",
       3},
  };
  for (const Case& c : cases) {
    DialRig rig;
    c.tweak(rig.settings);
    ReadSettingValues(rig.settings);
    rig.PressAfter(5000, key::kSpace);  // for the bar's "Press a key when ready."
    Dialled d = Dial(rig, c.number);
    EXPECT_EQ(d.composed.text, c.composed) << c.number;
    EXPECT_EQ(rig.modem.AllReceived(), c.written) << c.number;
    EXPECT_EQ(d.dialWait, c.dialWait) << c.number;
    EXPECT_EQ(d.composed.cardUsed, rig.settings.options.cardCall == 1) << c.number;
  }
}

TEST(SendDialString, CharacterTableAndDialWait) {
  struct Case {
    std::string text;
    Tweak tweak;
    std::string written;
    int dialWait;
  };
  const Case cases[] = {
      {"-( ) -", [](Settings&) {}, "ATDT\r", 3},
      {"~~~",
       [](Settings& s) {
         s.tildeDelay = "9";
         s.dialMode = "P";
       },
       "ATDP,,,\r", 37},
      {"T9W,*#x", [](Settings&) {}, "ATDTT9W,*#x\r", 3},  // "," adds no wait
      {"", [](Settings&) {}, "ATDT\r", 3},
  };
  for (const Case& c : cases) {
    DialRig rig;
    c.tweak(rig.settings);
    ReadSettingValues(rig.settings);
    EXPECT_EQ(SendDialString(rig.ctx, c.text), c.dialWait) << c.text;
    EXPECT_EQ(rig.modem.AllReceived(), c.written) << c.text;
  }
}

TEST(SendDialString, AWaitTooLongToCountIsHeldAtTheLongestOne) {
  DialRig rig;
  rig.settings.tildeSeconds = INT_MAX;  // more than any tilde delay reads as
  EXPECT_EQ(SendDialString(rig.ctx, "~~"), INT_MAX);
  EXPECT_EQ(rig.modem.AllReceived(), "ATDT,,\r");
}

// Keeps what row 25 showed whenever the program went to sleep.
class StatusRowProbe : public TimedSource {
 public:
  explicit StatusRowProbe(FakeMachine& machine) : machine_(machine) {}
  std::optional<int64_t> NextEventMs() override {
    seen.push_back({machine_.clock.NowMs(), machine_.TextAt({25, 1}, 39)});
    return std::nullopt;
  }
  struct Seen {
    int64_t ms;
    std::string text;
  };
  std::vector<Seen> seen;

 private:
  FakeMachine& machine_;
};

TEST(SendDialString, BarWaitsForAKeyThenDialsTheRestByTone) {
  DialRig rig;
  rig.settings.dialMode = "P";
  ReadSettingValues(rig.settings);
  rig.settings.options.keypadTones = true;
  StatusRowProbe probe(rig.machine);
  rig.machine.waiter.AddSource(&probe);
  rig.machine.keys.Type("x");       // typed ahead: dropped when the bar comes
  rig.PressAfter(4000, key::kEsc);  // any key goes on; Esc does not cancel
  int wait = SendDialString(rig.ctx, "555|12~3");
  rig.machine.waiter.RemoveSource(&probe);

  EXPECT_EQ(rig.modem.AllReceived(), "ATDP555;\ratdt12,3;\r");
  EXPECT_EQ(wait, 3 + 2 + 7);
  EXPECT_EQ(rig.machine.keys.Flushes(), 1);
  ASSERT_FALSE(probe.seen.empty());
  // From column 38 on the date field has its say: a long date such as
  // December 30 puts its bar in column 38.
  EXPECT_EQ(probe.seen.back().text.substr(0, 37), " Press a key when ready.             ");
  EXPECT_EQ(rig.machine.TextAt({25, 1}, 37), " Dialing...                          ");
  EXPECT_EQ(rig.machine.AttrAt(25, 1), attr::kWhiteOnBlue);
  EXPECT_EQ(rig.machine.TextAt({25, 69}, 11), "1O:OO:O4 am");  // the clock ran while it waited
  const auto& log = rig.modem.Log();
  EXPECT_EQ(log.back().ms - rig.machine.clock.StartMs(), 4000);  // the second part after the key
}

// Once the prompt's key is pressed row 25 says " Dialing..." at once, and
// the wait for the modem to finish the first part is a dial wait: Esc (the
// user ends the attempt) and Enter (the user takes the call) end it with
// nothing more written; any other key is used up and the second part goes
// out when the modem has answered the first.
TEST(SendDialString, TheWaitForTheFirstPartTakesEscAndEnter) {
  struct Case {
    KeyEvent key;
    std::string written;
    std::optional<WaitEnd> cutShort;
  } cases[] = {
      {key::kEsc, "ATDT555,,;\r", WaitEnd::Esc},
      {key::kEnter, "ATDT555,,;\r", WaitEnd::Enter},
      {KeyEvent::Plain('x'), "ATDT555,,;\ratdt12\r", std::nullopt},
  };
  for (const Case& c : cases) {
    DialRig rig;
    StatusRowProbe probe(rig.machine);
    rig.machine.waiter.AddSource(&probe);
    rig.PressAfter(500, key::kSpace);  // the key the prompt asks for
    rig.PressAfter(1500, c.key);       // the modem dials its two 2-second pauses meanwhile
    std::optional<WaitEnd> cutShort;
    SendDialString(rig.ctx, "555~~|12", nullptr, &cutShort);
    rig.machine.waiter.RemoveSource(&probe);

    EXPECT_EQ(rig.modem.AllReceived(), c.written) << c.written;
    EXPECT_EQ(cutShort, c.cutShort) << c.written;
    const auto beforeSecondKey = std::find_if(probe.seen.rbegin(), probe.seen.rend(), [&](auto& s) {
      return s.ms < rig.machine.clock.StartMs() + 1500;
    });
    ASSERT_NE(beforeSecondKey, probe.seen.rend());
    EXPECT_EQ(beforeSecondKey->text.substr(0, 12), " Dialing... ") << c.written;
  }
}

}  // namespace
}  // namespace vox::test
