#pragma once
// A contact file of any of the known kinds, told apart by its content.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contacts/contact.h"

namespace vox {

enum class ContactFormat { VCard, Csv, Abook };

struct DecodedText {
  std::string utf8;
  bool guessedWindows1252 = false;  // the bytes were no UTF-8: read as Windows-1252
};

// The file's bytes as UTF-8 text without a byte order mark: UTF-8 as it is,
// UTF-16 with its byte order mark converted, anything else read as
// Windows-1252 (what spreadsheets on that system write).
DecodedText DecodeContactText(std::string_view bytes);

// vCard when a card begins before anything else, the address book file when
// it has that file's marks, CSV when the header names the columns; nothing
// otherwise.
std::optional<ContactFormat> DetectContactFormat(std::string_view utf8);

// The contacts of text in the given format (a CSV whose header names no
// usable column gives nothing).
std::optional<std::vector<Contact>> ReadContacts(std::string_view utf8, ContactFormat format);

}  // namespace vox
