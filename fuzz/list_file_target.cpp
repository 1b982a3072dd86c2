/*
 * Puts the input in a scratch folder as a list file and takes it through read, write, read and
 * write. The first read may change arbitrary bytes into what a list can hold, so the input itself
 * is never compared with the output. From the first write on, entries must survive and the file's
 * bytes must stay the same.
 */
#include <string>

#include "core/failure.h"
#include "core/text.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "phonelist/phone_list.h"
#include "platform/files/safe_file.h"

namespace vox::fuzz {

namespace {

// The order of the arguments matters: only the first one's number is cut and trimmed, so a
// 60-character number ending in two blanks must come back with 58.
bool SameAfterWriting(const PhoneEntry& read, const PhoneEntry& back) {
  // The writer cuts a number to the 60 columns of its line.
  return read.name == back.name && read.note == back.note && read.calls == back.calls &&
         WithoutTrailingBlanks(read.number.substr(0, 60)) == back.number;
}

}  // namespace

int FuzzListFile(const uint8_t* data, size_t size) {
  const auto& dir = FreshFolder();
  PutFile(dir / "fuzz.lst", std::string(reinterpret_cast<const char*>(data), size));

  PhoneList list;
  list.baseName = "fuzz";
  ListRead read = ReadPhoneList(list, dir);
  Require(read != ListRead::NotOpened, "an existing list file reads as missing");
  // Any other result but a full read ends the run here, before anything is written over the file.
  if (read != ListRead::Read) return 0;
  Require(list.count() <= kEntryLimit, "more entries than the limit");
  for (const PhoneEntry& entry : list.entries) {
    Require(entry.name.size() <= 36, "a name longer than 36 characters");
    Require(entry.note.size() == 60, "a note not of 60 characters");
  }
  if (list.count() < kEntryLimit) Require(!list.recordsPastLimitAt, "records kept below the limit");

  WritePhoneList(list, dir);
  Require(NamesIn(dir) == std::vector<std::string>{"fuzz.lst"}, "a save left another file");
  std::optional<std::string> written = ReadWholeFile(dir / "fuzz.lst");
  const std::string entries = EntryRecords(list);
  // Only the beginning is compared, since records past the limit may follow the entries.
  Require(written && written->compare(0, entries.size(), entries) == 0,
          "the file does not begin with the entries written");
  Require(list.recordsPastLimitAt || written->size() == entries.size(),
          "a list without records past the limit wrote more than its entries");

  // A new list, so that nothing left from the first read can hide a loss.
  PhoneList back;
  back.baseName = "fuzz";
  Require(ReadPhoneList(back, dir) == ListRead::Read, "a written list does not read back");
  Require(back.count() == list.count(), "the entry count changed");
  for (int i = 0; i < list.count(); ++i) {
    Require(SameAfterWriting(list.entries[static_cast<size_t>(i)],
                             back.entries[static_cast<size_t>(i)]),
            "an entry changed on its way through the file");
  }
  Require(back.recordsPastLimitAt.has_value() == list.recordsPastLimitAt.has_value(),
          "the records past the limit came or went");
  WritePhoneList(back, dir);
  // Compares the whole file, which also covers the bytes of records past the limit that the entry
  // comparison does not see.
  Require(ReadWholeFile(dir / "fuzz.lst") == written, "writing the list again gives other bytes");
  return 0;
}

}  // namespace vox::fuzz
