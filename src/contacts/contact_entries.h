#pragma once
// Contacts as list entries: one entry per telephone number, texts in code
// page 437 and cut to the fields' widths.

#include <string>
#include <vector>

#include "contacts/contact.h"
#include "phonelist/phone_list.h"

namespace vox {

struct EntryConversion {
  std::vector<PhoneEntry> entries;
  std::vector<std::string> warnings;  // one line each, naming the contact (UTF-8)
  int withoutNumber = 0;              // contacts left out for having no number at all
};

// A contact with several numbers gives one entry for each, the number's
// type (or "phone 2" and so on when it has none) at the start of its note;
// a number that is dialled from abroad gets intlPrefix for its "+".
// Characters of a number that cannot be dialled are dropped with a warning;
// a number left with no digit is left out with one.
EntryConversion ContactsToEntries(const std::vector<Contact>& contacts,
                                  const std::string& intlPrefix);

}  // namespace vox
