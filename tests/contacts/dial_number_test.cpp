#include "contacts/dial_number.h"

#include <gtest/gtest.h>

namespace vox {
namespace {

// Every form of number the address books write, with the list number it
// gives and the warning it draws (the contact's name is put before it by
// the caller). A value that is no number gives no list number at all: a
// wrong number is worse than a missing one.
TEST(DialNumber, BringsAddressBookNumbersIntoTheNumberField) {
  struct Case {
    const char* written;
    const char* number;
    const char* warning;
  };
  const Case cases[] = {
      {"555-0100", "555-0100", ""},
      {"+49 30 555.0100", "0049-30-555-0100", ""},  // blanks and dots become "-"
      {"030/555 0199", "030-555-0199", ""},         // so do slashes
      {"  +1 (555) 010-0142 ", "001-(555)-010-0142", ""},
      {"tel:+1-555-010-0100", "001-555-010-0100", ""},  // the scheme goes
      {"TEL:+1-555-010-0100;ext=42;phone-context=x", "001-555-010-0100|42", ""},
      // Extensions are dialled after a wait, never straight after the
      // number: an exchange still taking digits would make them part of it.
      {"555-0100 x12", "555-0100|12", ""},
      {"555-0100x12", "555-0100|12", ""},
      {"555 0100 ext. 12", "555-0100|12", ""},
      {"(555) 0100 Extension 7", "(555)-0100|7", ""},
      {"555-0100;ext=33", "555-0100|33", ""},
      {"+91-22-2345 6789 Extn. 55", "0091-22-2345-6789|55", ""},
      {"555-123-4567, ext 204", "555-123-4567|204", ""},  // a "," before the marker is no pause
      {"022 2345 6789 #123", "022-2345-6789|123", ""},    // "#" after a blank
      {"+1 (555) 123-4567 # 204", "001-(555)-123-4567|204", ""},
      {"555-0100 ext #12", "555-0100|12", ""},
      {"03-1234-5678 \xE5\x86\x85\xE7\xB7\x9A 123", "03-1234-5678|123", ""},            // "内線"
      {"+7 495 123-45-67 \xD0\xB4\xD0\xBE\xD0\xB1. 123", "007-495-123-45-67|123", ""},  // "доб."
      {"010-12345678\xE8\xBD\xAC"
       "123",
       "010-12345678|123", ""},            // "转"
      {"*31#5550100", "*31#5550100", ""},  // a "#" between keys is dialled
      {"*31# 555 0100", "*31#-555-0100", ""},
      {"555-0100#12", "555-0100#12", ""},
      {"*72#", "*72#", ""},
      {"555  -  0100", "555-0100", ""},              // "-" runs made one
      {"+49 30\n555 0199", "0049-30-555-0199", ""},  // a number broken over two lines
      {"555\xC2\xA0"
       "0100",
       "555-0100", ""},  // a no-break space

      // Pauses and waits as phones write them: a pause is the list's "~",
      // a wait its bar.
      {"+1 555 123 4567p890w12", "001-555-123-4567~890|12", ""},
      {"555-0100P1234W99", "555-0100~1234|99", ""},
      {"555-0100,,3", "555-0100~~3", ""},
      {"555-0100;1234", "555-0100|1234", ""},
      {"555-0100pp#", "555-0100~~#", ""},
      {"555-0100w", "555-0100|", ""},
      // Also between the blanks, dashes and parentheses of the number's
      // groups, as in an exported "9~(212)555-0199".
      {"9p(212)-555-0199", "9~(212)-555-0199", ""},
      {"9 p (212) 555-0199", "9~(212)-555-0199", ""},
      {"(212) 555-0199 w 1234#", "(212)-555-0199|1234#", ""},
      {"555-0100pp12", "555-0100~~12", ""},  // two pauses beside the keys
      // Android writes a pause or a wait also as the first character.
      {"tel:p1234p5678w9", "~1234~5678|9", ""},
      {"w12", "|12", ""},
      // Capitals standing apart as a group of a vanity number are letters:
      // the number is left out rather than dialled with pauses.
      {"1-800-PWP-1234", "", "\"1-800-PWP-1234\" is not a telephone number; left out"},
      {"555-0100 work", "", "\"555-0100 work\" is not a telephone number; left out"},

      // Vanity numbers: digits first, then letters alone, in capitals or
      // in small letters.
      {"1-800-FLOWERS", "1-800-3569377", ""},
      {"1-800-flowers", "1-800-3569377", ""},
      {"+1 800 GO FEDEX", "001-800-46-33339", ""},
      {"1-800-abc-defg", "1-800-222-3334", ""},
      {"1-800-4MY-HOME", "1-800-469-4663", ""},
      {"1800PLUMBER", "18007586237", ""},
      {"tel:+1-800-FLOWERS;ext=7", "001-800-3569377|7", ""},

      // Words, addresses and other schemes are not numbers.
      {"BusinessPhone", "", "\"BusinessPhone\" is not a telephone number; left out"},
      {"call me", "", "\"call me\" is not a telephone number; left out"},
      {"ask Jenny for Lisa's number", "",
       "\"ask Jenny for Lisa's number\" is not a telephone number; left out"},
      {"ana@example.org", "", "\"ana@example.org\" is not a telephone number; left out"},
      {"sip:ana@example.org", "", "\"sip:ana@example.org\" is not a telephone number; left out"},
      {"sip:5550100@pbx.example.org", "",
       "\"sip:5550100@pbx.example.org\" is not a telephone number; left out"},
      {"skype:ana.ruiz", "", "\"skype:ana.ruiz\" is not a telephone number; left out"},
      {"https://example.org/call", "",
       "\"https://example.org/call\" is not a telephone number; left out"},
      {"call 555-0100", "", "\"call 555-0100\" is not a telephone number; left out"},
      {"555-0100 after 6pm", "", "\"555-0100 after 6pm\" is not a telephone number; left out"},
      {"555-0100 Bob", "", "\"555-0100 Bob\" is not a telephone number; left out"},
      {"555-0100 home", "", "\"555-0100 home\" is not a telephone number; left out"},
      // Also with a dot or a dash after the word, and an extension's marker
      // without its digits: read as keys, they were another number.
      {"+1 555 0100 cell.", "", "\"+1 555 0100 cell.\" is not a telephone number; left out"},
      {"555-0100 work -", "", "\"555-0100 work -\" is not a telephone number; left out"},
      {"555-0100 ext.", "", "\"555-0100 ext.\" is not a telephone number; left out"},
      {"555-0100 EXTN", "", "\"555-0100 EXTN\" is not a telephone number; left out"},
      {"555-0100 (work)", "", "\"555-0100 (work)\" is not a telephone number; left out"},
      {"1-800-Flowers", "", "\"1-800-Flowers\" is not a telephone number; left out"},
      {"12 ABCDEFGHIJKLMNOP", "", "\"12 ABCDEFGHIJKLMNOP\" is not a telephone number; left out"},
      // Words of other scripts too: dropped, they joined the digits around
      // them ("+30 21 0123 4567 εσωτ. 12" gave one number with the 12).
      {"+30 21 0123 4567 \xCE\xB5\xCF\x83\xCF\x89\xCF\x84. 12", "",
       "\"+30 21 0123 4567 \xCE\xB5\xCF\x83\xCF\x89\xCF\x84. 12\" is not a telephone number; left "
       "out"},
      {"+7 495 123-45-67 (\xD0\xBE\xD1\x84\xD0\xB8\xD1\x81)", "",
       "\"+7 495 123-45-67 (\xD0\xBE\xD1\x84\xD0\xB8\xD1\x81)\" is not a telephone number; left "
       "out"},

      // The trunk "(0)" goes after a country code and stays in a national
      // number.
      {"+49 (0)30 5550 123", "0049-30-5550-123", ""},
      {"+44 (0) 20 7946 0123", "0044-20-7946-0123", ""},
      {"0044 (0)20 7946 0123", "0044-20-7946-0123", ""},
      {"(0)30 5550 123", "(0)30-5550-123", ""},
      {"+1 (0800) 555 0100", "001-(0800)-555-0100", ""},
      // Where the 0 is dialled from abroad too (Italy, San Marino, Ivory
      // Coast, Congo), a "(0)" is a digit of the number and stays.
      {"+39 (0)6 1234 5679", "0039-06-1234-5679", ""},
      {"0039 (0)2 8765 4321", "0039-02-8765-4321", ""},
      {"+378 (0)549 123456", "00378-0549-123456", ""},
      {"+225 (0)7 07 12 34 56", "00225-07-07-12-34-56", ""},
      {"+242 (0)6 123 4567", "00242-06-123-4567", ""},
      {"+39 06 1234 5678", "0039-06-1234-5678", ""},
      // A country code in parentheses leads all the same.
      {"(+49) 30 1234567", "0049-30-1234567", ""},
      {"(+44)(0)20 7946 0123", "0044-20-7946-0123", ""},
      // A doubled "(0)" goes whole: one left would be dialled from abroad.
      {"+49 (0)(0)30 5550100", "0049-30-5550100", ""},
      {"+49 (0) (0) 30 5550100", "0049-30-5550100", ""},
      {"+39 (0)(0)6 1234 5679", "0039-06-1234-5679", ""},

      // Invisible marks (direction, byte order, soft hyphen, zero-width
      // space) go before anything else.
      {"\xE2\x80\xAA+91 81297 00200\xE2\x80\xAC", "0091-81297-00200", ""},
      {"\xE2\x80\x8E+33 1 23 45 67 89", "0033-1-23-45-67-89", ""},
      {"\xE2\x81\xA6+7 495 123\xE2\x80\x8B"
       "45\xC2\xAD"
       "67\xE2\x81\xA9",
       "007-495-1234567", ""},
      {"\xEF\xBB\xBF\xE2\x80\x8F"
       "555-0100",
       "555-0100", ""},

      // Digits of other scripts and the full-width forms of Japanese and
      // Chinese input are the digits they stand for: dropped, they would
      // leave a shorter, wrong number.
      {"\xEF\xBC\x95\xEF\xBC\x95\xEF\xBC\x95\xEF\xBC\x8D\xEF\xBC\x90\xEF\xBC\x91\xEF\xBC\x90\xEF"
       "\xBC\x90",
       "555-0100", ""},  // "５５５－０１００"
      {"\xEF\xBC\x8B"
       "81 3 1234 5678",
       "0081-3-1234-5678", ""},  // "＋81"
      {"\xD9\xA0\xD9\xA1\xD9\xA2\xD9\xA3 \xD9\xA4\xD9\xA5\xD9\xA6", "0123-456",
       ""},  // Arabic-Indic
      {"\xDB\xB0\xDB\xB9\xDB\xB1\xDB\xB2 \xDB\xB3\xDB\xB4\xDB\xB5", "0912-345", ""},  // Persian
      {"\xE0\xA5\xAF\xE0\xA5\xAE\xE0\xA5\xAD\xE0\xA5\xAC", "9876", ""},               // Devanagari

      // What cannot be dialled is dropped and said.
      {"555-0100!", "555-0100", R"(left out "!" of the number "555-0100!")"},
      {"5+55_0100", "5550100",
       R"(left out "+_" of the number "5+55_0100")"},  // a "+" that does not lead
      // Dropped before the trunk "(0)" after the country code is looked for.
      {"+49 _(0)30 5550 123", "0049-30-5550-123",
       R"(left out "_" of the number "+49 _(0)30 5550 123")"},
      {"!!!", "", "the number \"!!!\" has nothing to dial; left out"},
      {"", "", "the number \"\" has nothing to dial; left out"},
  };
  for (const Case& c : cases) {
    DialNumber result = ToDialNumber(c.written, IntlPrefix{"00"});
    EXPECT_EQ(result.number, c.number) << c.written;
    EXPECT_EQ(result.warning, c.warning) << c.written;
    // A number brought in once is brought in again unchanged.
    if (!result.number.empty()) {
      EXPECT_EQ(ToDialNumber(result.number, IntlPrefix{"00"}).number, result.number) << c.written;
    }
  }
  EXPECT_EQ(ToDialNumber("+44 20 7946 0000", IntlPrefix{"011"}).number, "01144-20-7946-0000");
  EXPECT_EQ(ToDialNumber("011 44 (0)20 7946 0000", IntlPrefix{"011"}).number,
            "011-44-20-7946-0000");
  EXPECT_EQ(ToDialNumber("+49 (0)(0)30 5550100", IntlPrefix{"011"}).number, "01149-30-5550100");
}

}  // namespace
}  // namespace vox
