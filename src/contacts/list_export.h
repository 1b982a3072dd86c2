#pragma once
// A telephone list written out for address books: vCard 4.0 or CSV, in
// UTF-8. Besides the usual fields each card (or row) carries the entry's own
// number field and call count, so that importing the file gives the same
// list back.

#include <string>

#include "phonelist/phone_list.h"

namespace vox {

// One card per entry: FN, TEL (the number as a telephone dials it), NOTE,
// X-VOXTREL-NUMBER, X-VOXTREL-CALLS; lines ended by CR LF and folded at 75
// bytes.
std::string ListAsVCards(const PhoneList& list);

// A header row "Name,Phone,Notes,Voxtrel Number,Voxtrel Calls", then one row
// per entry.
std::string ListAsCsv(const PhoneList& list);

}  // namespace vox
