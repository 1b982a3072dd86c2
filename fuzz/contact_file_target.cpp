#include <string>
#include <string_view>
#include <vector>

#include "contacts/contact_entries.h"
#include "contacts/contact_file.h"
#include "contacts/dial_number.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

namespace vox::fuzz {

namespace {

// A North American prefix, so that a "00" written in a number is not the
// prefix itself.
constexpr std::string_view kIntlPrefix = "011";

bool HasControlByte(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

bool EndsInBlank(std::string_view text) { return !text.empty() && text.back() == ' '; }

// What the number reader makes of a number: only the number field's
// characters, a digit among them, no "-" at an end, doubled or beside a
// pause or a wait, and read again it is itself.
void CheckDialled(const std::string& number) {
  Require(number.find_first_not_of("0123456789*#()-~|") == std::string::npos,
          "a read number holds a character it may not");
  Require(number.find_first_of("0123456789") != std::string::npos, "a read number without a digit");
  Require(number.front() != '-' && number.back() != '-', "a read number begins or ends with \"-\"");
  for (std::string_view pair : {"--", "-~", "~-", "-|", "|-"})
    Require(number.find(pair) == std::string::npos, "a read number with a stray \"-\"");
  const DialNumber again = ToDialNumber(number, kIntlPrefix);
  Require(again.number == number && again.warning.empty(),
          "a read number read again is another: " + number + " gives " + again.number);
}

}  // namespace

int FuzzContactFile(const uint8_t* data, size_t size) {
  const DecodedText text =
      DecodeContactText(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::optional<ContactFormat> format = DetectContactFormat(text.utf8);
  if (!format) return 0;
  const std::optional<std::vector<Contact>> contacts = ReadContacts(text.utf8, *format);
  Require(contacts.has_value() || *format == ContactFormat::Csv,
          "a card file or address book read as nothing");
  if (!contacts) return 0;

  const EntryConversion conversion = ContactsToEntries(*contacts, std::string(kIntlPrefix));
  bool listNumbers = false;
  // A list's own export (it carries the call counts) comes back as the list
  // was: an empty name or number and a negative count included.
  bool listsOwn = false;
  for (const Contact& contact : *contacts) {
    listNumbers = listNumbers || contact.listNumber.has_value();
    listsOwn = listsOwn || contact.calls.has_value();
  }
  for (const PhoneEntry& entry : conversion.entries) {
    Require((listsOwn || !entry.name.empty()) && entry.name.size() <= 36,
            "a name empty or longer than 36 characters: \"" + entry.name + "\"");
    Require(entry.note.size() == 60, "a note not of 60 characters");
    Require((listsOwn || !entry.number.empty()) && entry.number.size() <= 60,
            "a number empty or longer than 60 characters");
    Require(!EndsInBlank(entry.name) && !EndsInBlank(entry.number), "a field with trailing blanks");
    Require(
        !HasControlByte(entry.name) && !HasControlByte(entry.note) && !HasControlByte(entry.number),
        "a control character in an entry");
    Require(listsOwn || entry.calls >= 0, "a negative call count");
    if (!listNumbers && !entry.number.empty()) CheckDialled(entry.number);
    Require(entry.sourceId.empty() || !SourceIdTail(entry.sourceId).empty(),
            "a UID kept that the list file cannot hold");
  }
  for (const std::string& warning : conversion.warnings)
    Require(warning.find_first_of("\r\n") == std::string::npos, "a warning of more than one line");
  return 0;
}

}  // namespace vox::fuzz
