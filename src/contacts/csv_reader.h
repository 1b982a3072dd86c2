#pragma once
// Contacts from a CSV file with a header row, as address books export them
// (the columns of the common exports: "Name", "First Name" and "Last Name",
// "Given Name" and "Family Name", "Display Name"; "Phone", "Mobile Phone",
// "Business Phone", "Phone 1 - Type" with "Phone 1 - Value"; "Notes").

#include <optional>
#include <string_view>
#include <vector>

#include "contacts/contact.h"

namespace vox {

// True when the first record of text names a column for names and one for
// telephone numbers.
bool LooksLikeContactCsv(std::string_view text);

// The contacts of text (UTF-8, without a byte order mark); nothing when its
// header names no name and no telephone column.
std::optional<std::vector<Contact>> ReadCsvContacts(std::string_view text);

}  // namespace vox
