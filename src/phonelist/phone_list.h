#pragma once
// The telephone list: entries in file order, kept in base name + ".lst".

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system_calls.h"


namespace vox {

struct PhoneEntry {
  std::string name;    // at most 36 characters, no trailing blanks
  std::string note;    // exactly 60 characters
  std::string number;  // no trailing blanks
  int16_t calls = 0;   // 0..32767
};

struct PhoneList {
  std::string baseName = "vxtr";
  std::vector<PhoneEntry> entries;  // 0..300
  // The whole records after the 300th of a longer file, each its three lines
  // as read, ended by CR LF, in one text (a file of millions of short lines
  // costs its size, not a string for each record). Every save writes them
  // back unchanged after the entries, so a list that outgrew the limit loses
  // nothing by being changed here. Lines left over after them (a blank line,
  // a record cut short at the end) are dropped: written back, they would
  // move up among the first 300 records with the next removal and make the
  // list unreadable.
  std::string recordsBeyondLimit;
  int count() const { return static_cast<int>(entries.size()); }
};

inline constexpr int kEntryLimit = 300;

// The number-to-text form: a blank (or minus sign) then the digits.
std::string NumberText(int value);
// The status-line form: note padded to 60, " │ Calls:", the count.
std::string NoteLine(const PhoneEntry& entry);

// One entry as its three file lines, each ended by CR LF: the name padded
// or cut to 36 and the count in the number-to-text form, the note and the
// number each padded or cut to 60. Every writer of a list uses this.
std::string EntryRecord(const PhoneEntry& entry);

// How reading a list ended; a failed read says where it stopped, since a
// list cut in its first record and one cut later end on different screens.
enum class ListRead {
  Read,                 // every record, up to the entry limit
  NotOpened,            // no file of that name (or a FIFO, a device): list holds the sample list
  Unreadable,           // a file is there but cannot be opened: list is empty, never the
                        // sample list, which the next save would write over the file
  FailedInFirstRecord,  // cut short or unreadable before one whole record
  FailedLater,          // cut short or unreadable after the first record
};

// The list file of baseName in dir: an existing file whose name matches
// baseName + ".lst" without regard to case, else that name for a new file.
std::filesystem::path ListFilePath(const std::string& baseName, const std::filesystem::path& dir);

// The whole file content of a list: its entries' records, then the records
// kept from beyond the entry limit.
std::string ListFileContent(const PhoneList& list);

// Reads base name + ".lst" from dir into list.
ListRead ReadPhoneList(PhoneList& list, const std::filesystem::path& dir);
// Writes the whole list (ListFileContent); the old file is replaced only by a
// complete new one.
// Sets no trap; throws RuntimeFailure.
// Its writes go through calls.
void WritePhoneList(const PhoneList& list, const std::filesystem::path& dir,
                    FileSystemCalls& calls = RealFileSystemCalls());
// The one-entry sample list, in memory only. (The caller clears the marks.)
void MakeSampleList(PhoneList& list);

}  // namespace vox
