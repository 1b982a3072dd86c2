#pragma once
// vCard files (versions 2.1, 3.0 and 4.0, as phones and address books
// export them): folded lines, quoted-printable values, character sets,
// several TEL lines with their types.

#include <string_view>
#include <vector>

#include "contacts/contact.h"

namespace vox {

// Every BEGIN:VCARD ... END:VCARD in text (UTF-8), in file order.
std::vector<Contact> ReadVCards(std::string_view text);

}  // namespace vox
