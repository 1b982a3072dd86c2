#include "contacts/dial_number.h"

#include <gtest/gtest.h>

namespace vox {
namespace {

TEST(DialNumber, BringsAddressBookNumbersIntoTheNumberField) {
  struct Case {
    const char* written;
    const char* number;
    const char* dropped;
  };
  const Case cases[] = {
      {"555-0100", "555-0100", ""},
      {"+49 30 555.0100", "0049-30-555-0100", ""},          // blanks and dots become "-"
      {"030/555 0199", "030-555-0199", ""},                 // so do slashes
      {"  +1 (555) 010-0142 ", "001-(555)-010-0142", ""},
      {"tel:+1-555-010-0100", "001-555-010-0100", ""},      // the scheme goes
      {"TEL:+1-555-010-0100;ext=42;phone-context=x", "001-555-010-0100~42", ""},
      {"1-800-FLOWERS", "1-800-3569377", ""},               // keypad digits, not macro letters
      {"1-800-abc-defg", "1-800-222-3334", ""},
      {"555-0100 x12", "555-0100~12", ""},                  // extensions
      {"555-0100x12", "555-0100~12", ""},
      {"555 0100 ext. 12", "555-0100~12", ""},
      {"(555) 0100 Extension 7", "(555)-0100~7", ""},
      {"555-0100,,3", "555-0100~~3", ""},                   // a pause as dialers write it
      {"555-0100;1234", "555-0100|1234", ""},               // a wait for the user
      {"*72#", "*72#", ""},
      {"555  -  0100", "555-0100", ""},                     // "-" runs made one
      {"555\xC2\xA0" "0100", "555-0100", ""},               // a no-break space
      {"555-0100!", "555-0100", "!"},
      {"5+55_0100", "5550100", "+_"},                       // a "+" that does not lead
      {"!!!", "", "!!!"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    DialNumber result = ToDialNumber(c.written, "00");
    EXPECT_EQ(result.number, c.number) << c.written;
    EXPECT_EQ(result.dropped, c.dropped) << c.written;
  }
  EXPECT_EQ(ToDialNumber("+44 20 7946 0000", "011").number, "01144-20-7946-0000");
}

TEST(DialNumber, ListNumbersKeepTheirMacroLettersAndTelephonesDialTheRest) {
  EXPECT_EQ(AsListNumber("9a(555)~|t#").number, "9A(555)~|T#");
  EXPECT_EQ(AsListNumber("555 0100+").dropped, " +");
  EXPECT_EQ(AsTelephoneNumber("9A(555)010-0100~12|T*"), "9(555)010-0100,12;*");
}

}  // namespace
}  // namespace vox
