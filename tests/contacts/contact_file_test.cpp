/*
 * Checks the steps that lead from a contact file's raw bytes to contacts: telling the kind of file
 * by its content, turning the bytes into UTF-8, and reading the text into Contact records. Each
 * step is called by itself on literals held in memory, so the tests need no disk and no order
 * among them. The reading tests name the format themselves and so do not depend on detection. They
 * stop at a failed ASSERT before a missing result or phone would be indexed, while the table tests
 * go on to the next row.
 */
#include "contacts/contact_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vox {
namespace {

TEST(ContactFile, TellsTheKindByTheContent) {
  struct Case {
    const char* what;
    std::string text;
    // No value means the text is none of the known kinds. The INI file with a [general] section
    // gets that although it has a name= line, as abook files do.
    std::optional<ContactFormat> format;
  };
  // A CSV needs both a name and a phone column in its header, so either one alone gives no format.
  const Case cases[] = {
      {"vCard after blank lines", "\r\n\r\nbegin:vcard\r\nFN:A\r\nEND:VCARD\r\n",
       ContactFormat::VCard},
      {"abook with its comment", "# abook addressbook file\n\n[0]\nname=A\n", ContactFormat::Abook},
      {"abook with a format section only", "[format]\nprogram=abook\n\n[0]\nname=A\nphone=1\n",
       ContactFormat::Abook},
      {"abook sections alone", "[0]\nname=A\nphone=555\n[1]\nname=B\n", ContactFormat::Abook},
      {"another INI file", "[general]\nname=A\n", std::nullopt},
      {"mail program CSV",
       "First Name,Last Name,Display Name,Nickname,Primary Email,Mobile Number\n",
       ContactFormat::Csv},
      {"CSV with semicolons", "Name;Telephone;Notes\nAna;555-0101;x\n", ContactFormat::Csv},
      {"CSV without a phone column", "Name,Email\nAna,a@example.org\n", std::nullopt},
      {"CSV without a name column", "Phone,Email\n555,a@example.org\n", std::nullopt},
      {"plain text", "Buy milk\nCall Ana, 555-0101\n", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectContactFormat(c.text), c.format) << c.what;
}

TEST(ContactFile, DecodesTheEncodingsExportsUse) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string utf8;
    // True just for the last row: it has no byte order mark, and a lone FC is not valid UTF-8.
    bool guessed;
  };
  // The UTF-16 rows pass a length because a zero byte would otherwise end the literal: 2 bytes of
  // mark and 2 for each letter make 10 for "Name" and 6 for "Na".
  const Case cases[] = {
      {"UTF-8", "M\xC3\xBCller", "M\xC3\xBCller", false},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBFName", "Name", false},
      {"UTF-16LE with its mark", std::string("\xFF\xFEN\0a\0m\0e\0", 10), "Name", false},
      {"UTF-16BE with its mark", std::string("\xFE\xFF\0N\0a", 6), "Na", false},
      {"Windows-1252", "M\xFCller \x80", "M\xC3\xBCller \xE2\x82\xAC", true},
  };
  for (const Case& c : cases) {
    DecodedText text = DecodeContactText(c.bytes);
    EXPECT_EQ(text.utf8, c.utf8) << c.what;
    EXPECT_EQ(text.guessedWindows1252, c.guessed) << c.what;
  }
}

// A card in another character set, quoted-printable: converted to UTF-8;
// an escaped structured name and a nested card read as the book meant them.
TEST(ContactFile, ReadsCardsInOtherCharacterSetsAndStructuredNames) {
  // The pieces of the literal join to "Ren=E9", so this is no soft line break. In the second card
  // the backslash keeps the comma inside the family name.
  const std::string text =
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;Ren="
      "E9\r\n"
      "TEL;HOME;FAX:555-0100\r\n"
      "AGENT:BEGIN:VCARD\r\nFN:The Agent\r\nTEL:555-9999\r\nEND:VCARD\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\nN:Smith\\, Jr.;Anne;Marie;;\r\nTEL:555-0101\r\nEND:VCARD\r\n";
  std::optional<std::vector<Contact>> contacts = ReadContacts(text, ContactFormat::VCard);
  ASSERT_TRUE(contacts);
  ASSERT_EQ(contacts->size(), 2u);
  EXPECT_EQ((*contacts)[0].name, "Ren\xC3\xA9 M\xC3\xBCller");
  ASSERT_EQ((*contacts)[0].phones.size(), 1u);  // the agent's number is not the contact's
  EXPECT_EQ((*contacts)[0].phones[0].type, "home fax");
  // N holds the family name first, then given and middle names; the result puts the family name
  // last.
  EXPECT_EQ((*contacts)[1].name, "Anne Marie Smith, Jr.");
}

// A card that holds another (an agent, a group's member) keeps its own
// numbers after the inner card's end and is closed; the inner card is no
// contact of its own.
TEST(ContactFile, ACardHeldInsideAnotherLeavesTheOuterCardWhole) {
  const std::string text =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Outer\r\nTEL:555-0101\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Member\r\nTEL:555-9999\r\nEND:VCARD\r\n"
      "TEL;TYPE=WORK:555-0102\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nFN:Next\r\nTEL:555-0103\r\nEND:VCARD\r\n";
  std::optional<std::vector<Contact>> contacts = ReadContacts(text, ContactFormat::VCard);
  ASSERT_TRUE(contacts);
  ASSERT_EQ(contacts->size(), 2u);
  const Contact& outer = (*contacts)[0];
  EXPECT_EQ(outer.name, "Outer");
  // 0 is the value of a card that was closed.
  EXPECT_EQ(outer.unclosedCardLine, 0);
  ASSERT_EQ(outer.phones.size(), 2u);
  EXPECT_EQ(outer.phones[0].number, "555-0101");
  EXPECT_EQ(outer.phones[1].number, "555-0102");
  EXPECT_EQ((*contacts)[1].name, "Next");
}

TEST(ContactFile, TakesTheTypesOfNumberedPhoneColumnsUnderEitherName) {
  // The number in the header ties a type to its value: "Phone 1 - Label" goes with "Phone 1 -
  // Value".
  const std::string text =
      "First Name,Last Name,Phone 1 - Label,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value\r\n"
      "Ana,Ruiz,Mobile,555-0101,Work,555-0102\r\n";
  std::optional<std::vector<Contact>> contacts = ReadContacts(text, ContactFormat::Csv);
  ASSERT_TRUE(contacts);
  ASSERT_EQ(contacts->size(), 1u);
  EXPECT_EQ((*contacts)[0].name, "Ana Ruiz");
  ASSERT_EQ((*contacts)[0].phones.size(), 2u);
  EXPECT_EQ((*contacts)[0].phones[0].type, "mobile");
  EXPECT_EQ((*contacts)[0].phones[1].type, "work");
}

}  // namespace
}  // namespace vox
