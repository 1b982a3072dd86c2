#pragma once
// A sample call and the bytes the call log holds for it: Acme Hardware,
// 12-34-56, on 02-10-1995 at 09:05:07 for 2 minutes 13 seconds, notes on
// lines 1 and 3.

#include <string>

#include "records/call_record.h"

namespace vox::test {

// The call, made to the entry at place in the list.
inline CallRecord AcmeCall(ListPlace place = {.entryIndex = 1}) {
  CallRecord record;
  record.label = "Acme Hardware";
  record.shownName = "Acme Hardware";
  record.note = "Hardware and tools";
  record.number = "12-34-56";
  record.startDate = "02-10-1995";
  record.startTime = "09:05:07";
  record.lengthText = "OO:O2:13";
  record.noteLines[0] = "Ask for Tom.";
  record.noteLines[2] = "Call back Monday.";
  record.entryIndex = place.entryIndex;
  record.queueMark = place.queueMark;
  return record;
}

inline const std::string kAcmeRecord =
    "\r\n"
    "Acme Hardware                            Feb 1O, 1995    9:O5:O7 am   OO:O2:13\r\n"
    "  Telephone number: 12-34-56\r\n"
    "  Ask for Tom.\r\n"
    "  \r\n"
    "  Call back Monday.\r\n";

// The first two lines of every log.
inline const std::string kLogHeader =
    "Name                                         Date           Time       Length\r\n" +
    std::string(78, '\xCD') + "\r\n";

}  // namespace vox::test
