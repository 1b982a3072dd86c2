#include "contacts/telephone_form.h"

#include <gtest/gtest.h>

#include <optional>

namespace vox {
namespace {

// What other programs are given to dial: the macros expanded by the user's
// settings, pauses and waits as phones write them, nothing only the modem
// knows; and no number at all where a macro cannot be expanded, since
// without it the number would be another.
TEST(TelephoneForm, GivesOthersTheNumberThisProgramWouldDial) {
  Settings settings;
  settings.macros[0] = "1-800-";  // A
  settings.macros[1] = "C";       // B names C
  settings.macros[2] = "B";       // and C names B
  settings.dialPrefix = "9,";
  // The prefix and the calling card belong to this line, not the number.
  settings.options.prefixCall = true;
  struct Case {
    const char* number;
    const Settings* settings;
    std::optional<std::string> telephone;
  };
  const Case cases[] = {
      {"555-0100", nullptr, "555-0100"},
      {"T9,1-800-555-0199", nullptr, "9p1-800-555-0199"},
      {"(555) 010-0100~12|*72#", nullptr, "(555) 010-0100p12w*72#"},
      {"A555-0188", &settings, "1-800-555-0188"},
      {"A555-0188", nullptr, std::nullopt},
      {"B555", &settings, std::nullopt},
      // The "+" of a number dialled from anywhere stays: without it others
      // dial a stranger's number.
      {"+4930123456", nullptr, "+4930123456"},
      {"+49 (0)30 5550 123", nullptr, "+49 (0)30 5550 123"},
      // An extension is written as others read one, never as more digits.
      {"555-0107 x12", nullptr, "555-0107 x12"},
      {"555-0107 ext. 12", nullptr, "555-0107 x12"},
      {"555-0107X12", nullptr, "555-0107 x12"},
      {"555-0107|12", nullptr, "555-0107w12"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TelephoneForm(c.number, c.settings), c.telephone) << c.number;
}

}  // namespace
}  // namespace vox
