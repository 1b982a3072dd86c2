// Dial string composition and the dial command the modem receives.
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
         s.options.prefixCall = 1;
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
         s.options.cardCall = 1;
         s.cardPrefix = "0-";
         s.cardNumber = "4444-1234";
       },
       "0-(212)555-0199|4444-1234", "ATDT02125550199;\ratdt44441234\r", 3},
      {"555-0100", [](Settings& s) { s.options.keypadTones = 1; }, "555-0100", "ATDT5550100;\r", 3},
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

TEST(ComposeNumber, PrefixesAndMacros) {
  struct Case {
    const char* name;
    std::string number;
    Tweak tweak;
    std::string composed;
  };
  const Case cases[] = {
      {"nothing to do", "555-0100", [](Settings&) {}, "555-0100"},
      {"letter twice", "A5A", [](Settings& s) { s.macros[0] = "12"; }, "12512"},
      {"macro of a macro", "A",
       [](Settings& s) {
         s.macros[0] = "B";
         s.macros[1] = "7";
       },
       "7"},
      {"empty macro deletes", "5A5", [](Settings&) {}, "55"},
      {"J is the tenth", "J1", [](Settings& s) { s.macros[9] = "0"; }, "01"},
      {"prefix once", "A",
       [](Settings& s) {
         s.dialPrefix = "9,";
         s.options.prefixCall = 1;
         s.macros[0] = "B5";
         s.macros[1] = "~";
       },
       "9,~5"},
      {"card and prefix", "555",
       [](Settings& s) {
         s.dialPrefix = "9W";
         s.options.prefixCall = 1;
         s.options.cardCall = 1;
         s.cardNumber = "T77";
       },
       "9W0-555|T77"},
      {"empty number", "",
       [](Settings& s) {
         s.dialPrefix = "9";
         s.options.prefixCall = 1;
       },
       "9"},
      // The card pays for the number: the number's own waits and tones
      // (an extension after a bar or a pause, also one a macro brings)
      // follow the card number.
      {"card before the number's own bar", "555-0100|42",
       [](Settings& s) {
         s.options.cardCall = 1;
         s.cardNumber = "4711";
       },
       "0-555-0100|4711|42"},
      {"card before the number's own pause", "555~~42|9",
       [](Settings& s) {
         s.options.cardCall = 1;
         s.cardNumber = "4711";
       },
       "0-555|4711~~42|9"},
      {"a hand-edited card number's pause is not the number's own", "555|42",
       [](Settings& s) {
         s.options.cardCall = 1;
         s.cardNumber = "47~1|1";
       },
       "0-555|4711|42"},
      {"card before a wait from a macro", "555A",
       [](Settings& s) {
         s.options.cardCall = 1;
         s.cardNumber = "4711";
         s.macros[0] = "~B";
         s.macros[1] = "42";
       },
       "0-555|4711~42"},
      {"macro in the card part", "1",
       [](Settings& s) {
         s.options.cardCall = 1;
         s.cardPrefix = "";
         s.cardNumber = "(C)";
         s.macros[2] = "42";
       },
       "1|(42)"},
  };
  for (const Case& c : cases) {
    Settings s = DefaultSettings();
    c.tweak(s);
    ReadSettingValues(s);
    ComposedNumber composed = ComposeNumber(c.number, s);
    EXPECT_EQ(composed.text, c.composed) << c.name;
    EXPECT_FALSE(composed.macrosCutOff) << c.name;
  }
}

TEST(ComposeNumber, CircularMacrosAreCutOff) {
  struct Case {
    std::string a, b;
  };
  const Case cases[] = {{"B1", "A2"}, {"B", "A"}, {"BB", "AA"}};
  for (const Case& c : cases) {
    Settings s = DefaultSettings();
    s.macros[0] = c.a;
    s.macros[1] = c.b;
    ComposedNumber composed = ComposeNumber("5A", s);
    EXPECT_TRUE(composed.macrosCutOff) << c.a;
    EXPECT_EQ(composed.text.find_first_of("ABCDEFGHIJ"), std::string::npos) << c.a;
    EXPECT_LE(composed.text.size(), 600u) << c.a;
    EXPECT_EQ(composed.text.front(), '5') << c.a;
  }
}

TEST(RemoveIgnored, TakesOutEveryOccurrence) {
  struct Case {
    std::string text, ignore, result;
  };
  const Case cases[] = {
      {"0-0-5", "0-", "5"},
      {"1-999-555-0101", "1-999-", "555-0101"},
      {"555-0101", "777", "555-0101"},
      {"555-0101", "", "555-0101"},
      {"1-1-22", "1-2", ""},  // the second one forms when the first is cut out
      {"9,1-999-1-999-5", "1-999-", "9,5"},
  };
  for (const Case& c : cases) {
    std::string once = RemoveIgnored(c.text, c.ignore);
    EXPECT_EQ(once, c.result) << c.text;
    EXPECT_EQ(RemoveIgnored(once, c.ignore), once) << c.text;  // a redial finds nothing more
  }
}

// Every occurrence cut out, leftmost first, searching again from the start
// each time: the rule RemoveIgnored must keep, in its plainest form.
std::string RemoveIgnoredOneByOne(std::string text, const std::string& ignore) {
  if (ignore.empty()) return text;
  for (size_t at = text.find(ignore); at != std::string::npos; at = text.find(ignore))
    text.erase(at, ignore.size());
  return text;
}

// Every text of up to 8 characters and every ignore text of up to 3 over a
// small alphabet, so overlaps and occurrences that form only after a cut all
// come up.
TEST(RemoveIgnored, GivesWhatCuttingOneByOneGives) {
  const std::string alphabet = "0-1";
  std::vector<std::string> texts{""};
  for (size_t first = 0, length = 1; length <= 8; ++length) {
    const size_t last = texts.size();
    for (size_t i = first; i < last; ++i)
      for (char c : alphabet) texts.push_back(texts[i] + c);
    first = last;
  }
  for (const std::string& ignore : texts) {
    if (ignore.size() > 3) break;
    for (const std::string& text : texts)
      ASSERT_EQ(RemoveIgnored(text, ignore), RemoveIgnoredOneByOne(text, ignore))
          << "text " << text << ", ignore " << ignore;
  }
}

// Cutting one by one takes hours on this (each cut searches from the start
// again); the single pass well under a second.
TEST(RemoveIgnored, LargeTextWithNestedOccurrences) {
  const size_t half = 4 * 1024 * 1024;
  std::string text = std::string(half, '0') + std::string(half, '-') + "5";
  EXPECT_EQ(RemoveIgnored(text, "0-"), "5");
  EXPECT_EQ(RemoveIgnored(text, "00"), std::string(half, '-') + "5");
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
    seen.push_back({machine_.clock.NowMs(), machine_.TextAt(25, 1, 39)});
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
  rig.settings.options.keypadTones = 1;
  StatusRowProbe probe(rig.machine);
  rig.machine.waiter.AddSource(&probe);
  rig.machine.keys.Type("x");       // typed ahead: dropped when the bar comes
  rig.PressAfter(4000, key::kEsc);  // any key goes on; Esc does not cancel
  int wait = SendDialString(rig.ctx, "555|12~3");
  rig.machine.waiter.RemoveSource(&probe);

  EXPECT_EQ(rig.modem.AllReceived(), "ATDP555;\ratdt12,3;\r");
  EXPECT_EQ(wait, 3 + 2 + 7);
  EXPECT_FALSE(rig.cancelFlag);
  EXPECT_EQ(rig.machine.keys.Flushes(), 1);
  ASSERT_FALSE(probe.seen.empty());
  // From column 38 on the date field has its say: a long date such as
  // December 30 puts its bar in column 38.
  EXPECT_EQ(probe.seen.back().text.substr(0, 37), " Press a key when ready.             ");
  EXPECT_EQ(rig.machine.TextAt(25, 1, 37), " Dialing...                          ");
  EXPECT_EQ(rig.machine.AttrAt(25, 1), attr::kWhiteOnBlue);
  EXPECT_EQ(rig.machine.TextAt(25, 69, 11), "1O:OO:O4 am");  // the clock ran while it waited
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
    bool cancel, enter;
  } cases[] = {
      {key::kEsc, "ATDT555,,;\r", true, false},
      {key::kEnter, "ATDT555,,;\r", false, true},
      {KeyEvent::Plain('x'), "ATDT555,,;\ratdt12\r", false, false},
  };
  for (const Case& c : cases) {
    DialRig rig;
    StatusRowProbe probe(rig.machine);
    rig.machine.waiter.AddSource(&probe);
    rig.PressAfter(500, key::kSpace);  // the key the prompt asks for
    rig.PressAfter(1500, c.key);       // the modem dials its two 2-second pauses meanwhile
    SendDialString(rig.ctx, "555~~|12");
    rig.machine.waiter.RemoveSource(&probe);

    EXPECT_EQ(rig.modem.AllReceived(), c.written) << c.written;
    EXPECT_EQ(rig.cancelFlag, c.cancel) << c.written;
    EXPECT_EQ(rig.ctx.enterFlag, c.enter) << c.written;
    const auto beforeSecondKey = std::find_if(probe.seen.rbegin(), probe.seen.rend(), [&](auto& s) {
      return s.ms < rig.machine.clock.StartMs() + 1500;
    });
    ASSERT_NE(beforeSecondKey, probe.seen.rend());
    EXPECT_EQ(beforeSecondKey->text.substr(0, 12), " Dialing... ") << c.written;
  }
}

// On a calling-card call the bar before the card number stays whatever the
// numbers to ignore hold, so the card number is still dialled on its own
// and is never logged.
TEST(RemoveIgnoredFromCall, KeepsTheBarBeforeTheCardNumber) {
  struct Case {
    std::string text, ignore;
    bool cardUsed;
    std::string result;
  } cases[] = {
      {"0-555-0101|9876", "|", true, "0-555-0101|9876"},
      {"0-555-0101|9876", "1|9", true, "0-555-0101|9876"},  // one across the bar stays
      {"0-555-0101|9876", "0-", true, "555-0101|9876"},
      {"1-2|1-2", "1-", true, "2|2"},                // each side on its own
      {"0-555|1-2|1-2", "|", true, "0-555|1-21-2"},  // the card's bar is the first
      {"555|0101", "|", false, "5550101"},           // no card: the plain rule
  };
  for (const Case& c : cases)
    EXPECT_EQ(RemoveIgnoredFromCall(c.text, c.ignore, c.cardUsed), c.result)
        << c.text << " " << c.ignore;
}

}  // namespace
}  // namespace vox::test
