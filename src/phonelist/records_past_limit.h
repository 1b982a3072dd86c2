#pragma once
// The records after the 300th of a longer list file. They are not held in
// memory: the list keeps where they begin in the file it was read from, and
// every save copies them from that file to the new one after the entries, so
// a file of a million records starts and runs in the memory and time of one
// of 300.

#include <cstdint>
#include <filesystem>

#include "phonelist/phone_list.h"
#include "platform/files/safe_file.h"
#include "platform/files/text_line_reader.h"

namespace vox {

// Whether a whole record (three lines) begins where reader stands; its lines
// are passed over, not kept, however long they are. Throws RuntimeFailure
// when the file cannot be read.
bool WholeRecordFollows(TextLineReader& reader);

// Hands put the whole records from list.recordsPastLimitAt on in file, each
// line ended by CR LF; lines after the last whole record (a blank line, a
// record cut short) are left out. Nothing when the list holds no such
// records, or when file is no longer the one the list was read from: records
// copied from another program's file would be stale, and the save's own
// check of that file refuses the save. Throws RuntimeFailure when the
// records cannot be read.
void CopyRecordsPastLimit(const PhoneList& list, const std::filesystem::path& file,
                          const ContentSink& put);

}  // namespace vox
