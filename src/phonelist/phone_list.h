#pragma once
// The telephone list: entries in file order, kept in base name + ".lst".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_identity.h"
#include "platform/files/file_system_calls.h"

namespace vox {

struct PhoneEntry {
  std::string name;    // at most 36 characters, no trailing blanks
  std::string note;    // exactly 60 characters
  std::string number;  // no trailing blanks
  int16_t calls = 0;   // 0..32767
  // The UID of the address book card the entry was imported from (empty:
  // none), so a later import finds it again whatever was edited. Kept after
  // the note's 60 columns (SourceIdTail), where every reader of the format
  // stops reading the note. (Initialised, so an entry written as its first
  // four fields needs no fifth.)
  std::string sourceId = {};
};

// The longest UID an entry keeps (as written, escaped); a longer one is not
// kept and its entry is matched by name and number instead.
inline constexpr size_t kMostSourceIdLength = 256;

// What follows the note's 60 columns for an entry's sourceId: " UID:" and the
// UID with "%", blanks, control and non-ASCII bytes as "%XX"; empty for none
// (or one too long to keep).
std::string SourceIdTail(const std::string& sourceId);

struct PhoneList {
  std::string baseName = "vxtr";
  std::vector<PhoneEntry> entries;  // 0..300
  // Where the records after the 300th of a longer file begin in the file the
  // list was read from (readFrom); nothing when no whole record lies there.
  // They are not held: every save copies the whole ones from that file to
  // the new one after the entries (CopyRecordsPastLimit), so a list that
  // outgrew the limit loses nothing by being changed here. Lines left over
  // after them (a blank line, a record cut short at the end) are dropped:
  // written back, they would move up among the first 300 records with the
  // next removal and make the list unreadable.
  std::optional<int64_t> recordsPastLimitAt;
  // The file the list was read from (exists false: there was none), so that
  // a save replaces only that file and never one another program put there
  // since. Nothing for a list made in memory, which is saved unchecked.
  std::optional<FileIdentity> readFrom;
  int count() const { return static_cast<int>(entries.size()); }
};

inline constexpr int kEntryLimit = 300;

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
  OutOfMemory,          // no memory for what was read: list is empty, never the sample
                        // list, which the next save would write over the file
};

// The list file of baseName in dir: an existing file whose name matches
// baseName + ".lst" without regard to case, else that name for a new file.
std::filesystem::path ListFilePath(const std::string& baseName, const std::filesystem::path& dir);

// The records of the list's entries, in order: the file's content up to the
// records past the entry limit.
std::string EntryRecords(const PhoneList& list);

// Reads base name + ".lst" from dir into list.
ListRead ReadPhoneList(PhoneList& list, const std::filesystem::path& dir);
// Writes the whole list (EntryRecords, then the records past the limit copied
// from the old file); the old file is replaced only by a complete new one,
// and only while it is the file the list was read from (readFrom): else
// nothing is replaced, the list's text is kept beside it (its entries: the
// records past the limit are then not copied) and FileChangedElsewhere is
// thrown. On success readFrom is the new file, recordsPastLimitAt their
// place in it.
// Sets no trap; throws RuntimeFailure.
// Its writes go through calls.
void WritePhoneList(PhoneList& list, const std::filesystem::path& dir,
                    FileSystemCalls& calls = RealFileSystemCalls());
// The one-entry sample list, in memory only. (The caller clears the marks.)
void MakeSampleList(PhoneList& list);

}  // namespace vox
