#pragma once
// A telephone list written out for address books: vCard 3.0, CSV or an
// abook address book, in UTF-8. The vCard and CSV forms also carry the
// entry's own number field (where other programs would not dial it the
// same) and its call count, so that importing the file gives the same list
// back, byte for byte.

#include <string>
#include <vector>

#include "phonelist/phone_list.h"
#include "settings/settings.h"

namespace vox {

enum class ExportFormat { VCard, Csv, Abook };

struct ExportedList {
  std::string text;
  std::vector<std::string> warnings;  // one line each, naming the entry (UTF-8)
};

// One card (row, section) per entry. settings (the folder's, or none) give
// the macro texts for the numbers others dial.
//
// vCard: FN, N, TEL (TYPE=VOICE with HOME, WORK or CELL, or FAX, when the
// note begins with that type as the import writes it; a TEL without a type,
// voice by default, otherwise), NOTE, X-VOXTREL-NUMBER when the TEL would
// not be read back as the same number field, X-VOXTREL-CALLS; lines ended
// by CR LF and folded at 75 bytes.
// CSV: a header row "Name,Phone,Notes,Voxtrel Number,Voxtrel Calls", then
// one row per entry ("Voxtrel Number" empty where the phone says it all).
// abook: the address book file, the number under phone, workphone, mobile
// or fax by its type.
ExportedList ExportList(const PhoneList& list, ExportFormat format, const Settings* settings);

}  // namespace vox
