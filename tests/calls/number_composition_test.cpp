// Composing a number: prefixes, calling card, macros, the numbers to ignore.
#include "calls/number_composition.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settings/default_settings.h"

namespace vox::test {
namespace {

using Tweak = std::function<void(Settings&)>;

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
         s.options.prefixCall = true;
         s.macros[0] = "B5";
         s.macros[1] = "~";
       },
       "9,~5"},
      {"card and prefix", "555",
       [](Settings& s) {
         s.dialPrefix = "9W";
         s.options.prefixCall = true;
         s.options.cardCall = true;
         s.cardNumber = "T77";
       },
       "9W0-555|T77"},
      {"empty number", "",
       [](Settings& s) {
         s.dialPrefix = "9";
         s.options.prefixCall = true;
       },
       "9"},
      // The card pays for the number: the number's own waits and tones
      // (an extension after a bar or a pause, also one a macro brings)
      // follow the card number.
      {"card before the number's own bar", "555-0100|42",
       [](Settings& s) {
         s.options.cardCall = true;
         s.cardNumber = "4711";
       },
       "0-555-0100|4711|42"},
      {"card before the number's own pause", "555~~42|9",
       [](Settings& s) {
         s.options.cardCall = true;
         s.cardNumber = "4711";
       },
       "0-555|4711~~42|9"},
      {"a hand-edited card number's pause is not the number's own", "555|42",
       [](Settings& s) {
         s.options.cardCall = true;
         s.cardNumber = "47~1|1";
       },
       "0-555|4711|42"},
      {"a hand-edited prefix's bar is not the card's", "555|42",
       [](Settings& s) {
         s.options.cardCall = true;
         s.options.prefixCall = true;
         s.dialPrefix = "9|";
         s.cardPrefix = "0|~";
         s.cardNumber = "4711";
       },
       "90555|4711|42"},
      {"card before a wait from a macro", "555A",
       [](Settings& s) {
         s.options.cardCall = true;
         s.cardNumber = "4711";
         s.macros[0] = "~B";
         s.macros[1] = "42";
       },
       "0-555|4711~42"},
      {"macro in the card part", "1",
       [](Settings& s) {
         s.options.cardCall = true;
         s.cardPrefix = "";
         s.cardNumber = "(C)";
         s.macros[2] = "42";
       },
       "1|(42)"},
      // A SIP line dials the address as typed: its capitals are no macros.
      // What the toggles put around it, and the tones after it, are composed.
      {"a SIP address", "sip:Alice.BJ@Example.com", [](Settings& s) { s.macros.fill("7"); },
       "sip:Alice.BJ@Example.com"},
      {"a SIP address with a prefix, the card and tones", "sip:BOB@HOST~1A",
       [](Settings& s) {
         s.options.prefixCall = true;
         s.options.cardCall = true;
         s.dialPrefix = "9";
         s.cardNumber = "4711";
         s.macros[0] = "2";
       },
       "90-sip:BOB@HOST|4711~12"},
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
  const size_t half = size_t{4} * 1024 * 1024;
  std::string text = std::string(half, '0') + std::string(half, '-') + "5";
  EXPECT_EQ(RemoveIgnored(text, "0-"), "5");
  EXPECT_EQ(RemoveIgnored(text, "00"), std::string(half, '-') + "5");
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
      // A SIP address loses nothing; what stands around it does.
      {"sip:1-999-5550101@host", "1-999-", false, "sip:1-999-5550101@host"},
      {"1-999-sip:1-999-1@h|1-999-9~1-999-", "1-999-", true, "sip:1-999-1@h|9~"},
      {"555~sip:1-999-", "1-999-", false, "555~sip:"},  // tones, no address
  };
  for (const Case& c : cases)
    EXPECT_EQ(RemoveIgnoredFromCall(c.text, c.ignore, c.cardUsed), c.result)
        << c.text << " " << c.ignore;
}

}  // namespace
}  // namespace vox::test
