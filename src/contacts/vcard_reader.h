#pragma once
// vCard files (versions 2.1, 3.0 and 4.0, as phones and address books
// export them): folded lines, quoted-printable values, character sets,
// several TEL lines with their types.

#include <cstddef>
#include <string_view>
#include <vector>

#include "contacts/contact.h"

namespace vox {

// No address book of one person holds more cards: a file with more is read
// up to one past this many (so that the reader can tell), the rest left,
// keeping the memory bounded whatever the file.
inline constexpr size_t kMostCardsInAFile = 100000;

// Every BEGIN:VCARD ... END:VCARD in text (UTF-8), in file order, at most
// kMostCardsInAFile + 1 of them.
std::vector<Contact> ReadVCards(std::string_view text);

}  // namespace vox
