#pragma once
// Contacts from an address book file of the kind terminal address-book
// programs keep: INI-like text, a [format] section, then one numbered
// section per contact of key=value lines (name, phone, workphone, mobile,
// fax, notes, nick and others).

#include <string_view>
#include <vector>

#include "contacts/contact.h"

namespace vox {

// True when text has the file's marks: its opening comment, or a [format]
// section whose program is named, or numbered sections of key=value lines.
bool LooksLikeAbook(std::string_view text);

std::vector<Contact> ReadAbookContacts(std::string_view text);

}  // namespace vox
