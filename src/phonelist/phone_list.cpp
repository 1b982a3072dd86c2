#include "phonelist/phone_list.h"

#include <limits>
#include <string_view>
#include <system_error>

#include "platform/file_names.h"
#include "platform/leading_number.h"
#include "platform/safe_file.h"
#include "platform/text_line_reader.h"
#include "core/text.h"
#include "core/failure.h"

namespace vox {

namespace {

namespace fs = std::filesystem;

constexpr size_t kNameWidth = 36;
constexpr size_t kFieldWidth = 60;
constexpr int kHighestCount = std::numeric_limits<int16_t>::max();
constexpr int kLowestCount = std::numeric_limits<int16_t>::min();

std::string Fitted(std::string_view text, size_t width) {
  std::string result(text.substr(0, width));
  result.resize(width, ' ');
  return result;
}

// Counts above 32767 become 32767. Below -32768 (never written by this
// system) is held at -32768 likewise, so a damaged count stays a count.
int16_t CountOf(const std::string& nameLine) {
  if (nameLine.size() <= kNameWidth) return 0;
  double value = LeadingNumber(std::string_view(nameLine).substr(kNameWidth));
  return static_cast<int16_t>(RoundWithin(value, kLowestCount, kHighestCount));
}

PhoneEntry EntryFrom(const std::string& nameLine, const std::string& noteLine,
                     const std::string& numberLine) {
  PhoneEntry entry;
  entry.name = WithoutTrailingBlanks(std::string_view(nameLine).substr(0, kNameWidth));
  entry.calls = CountOf(nameLine);
  entry.note = Fitted(noteLine, kFieldWidth);
  entry.number = WithoutTrailingBlanks(numberLine);
  return entry;
}

// The file ends after one or two lines of a record.
struct RecordCutShort {};

// The next record's three lines; false at a clean end of the file (no line
// left). A record cut short throws RecordCutShort, a read error
// RuntimeFailure.
bool ReadRecordLines(TextLineReader& reader, std::string (&lines)[3]) {
  try {
    if (!reader.ReadLine(lines[0])) return false;
    if (!reader.ReadLine(lines[1]) || !reader.ReadLine(lines[2])) throw RecordCutShort{};
  } catch (const std::system_error& error) {
    throw RuntimeFailure(error.what());
  }
  return true;
}

bool ReadRecord(TextLineReader& reader, PhoneEntry& entry) {
  std::string lines[3];
  try {
    if (!ReadRecordLines(reader, lines)) return false;
  } catch (const RecordCutShort&) {
    throw RuntimeFailure("the list file ends inside a record");
  }
  entry = EntryFrom(lines[0], lines[1], lines[2]);
  return true;
}

// Past the entry limit whole records are kept as they are, whatever they
// hold; lines left over at the end make no record and are dropped.
void ReadRecordsBeyondLimit(TextLineReader& reader, std::string& records) {
  std::string lines[3];
  try {
    while (ReadRecordLines(reader, lines))
      for (const std::string& line : lines) records.append(line).append("\r\n");
  } catch (const RecordCutShort&) {
    // The end of the file: a cut record, or a blank line, goes.
  }
}

ListRead ReadEntries(TextLineReader& reader, PhoneList& list) {
  list.entries.reserve(kEntryLimit);  // one block, not a trail of outgrown ones
  PhoneEntry entry;
  try {
    while (list.count() < kEntryLimit && ReadRecord(reader, entry))
      list.entries.push_back(std::move(entry));
    if (list.count() == kEntryLimit) ReadRecordsBeyondLimit(reader, list.recordsBeyondLimit);
  } catch (const RuntimeFailure&) {
    return list.entries.empty() ? ListRead::FailedInFirstRecord : ListRead::FailedLater;
  }
  return ListRead::Read;
}

// A name that opens no file is missing unless a regular file stands there
// (one the user may not read) or the name cannot even be looked at. A FIFO
// or a device counts as missing: nothing would be read from it, and no save
// replaces it.
bool IsMissing(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return true;
  if (status.type() == fs::file_type::none || fs::is_regular_file(status)) return false;
  return true;
}

}  // namespace

std::string NumberText(int value) {
  return (value < 0 ? "" : " ") + std::to_string(value);
}

std::string NoteLine(const PhoneEntry& entry) {
  return Fitted(entry.note, kFieldWidth) + " \xB3 Calls:" + NumberText(entry.calls);
}

std::string EntryRecord(const PhoneEntry& entry) {
  return Fitted(entry.name, kNameWidth) + NumberText(entry.calls) + "\r\n" +
         Fitted(entry.note, kFieldWidth) + "\r\n" + Fitted(entry.number, kFieldWidth) + "\r\n";
}

fs::path ListFilePath(const std::string& baseName, const fs::path& dir) {
  return ResolveFileName(dir, baseName + ".lst");
}

std::string ListFileContent(const PhoneList& list) {
  std::string bytes;
  bytes.reserve(list.entries.size() * EntryRecord(PhoneEntry{}).size() +
                list.recordsBeyondLimit.size());
  for (const PhoneEntry& entry : list.entries) bytes += EntryRecord(entry);
  bytes += list.recordsBeyondLimit;
  return bytes;
}

ListRead ReadPhoneList(PhoneList& list, const fs::path& dir) {
  const fs::path file = ListFilePath(list.baseName, dir);
  list.entries.clear();
  list.recordsBeyondLimit.clear();
  std::optional<TextLineReader> reader = TextLineReader::Open(file);
  if (reader) return ReadEntries(*reader, list);
  if (!IsMissing(file)) return ListRead::Unreadable;
  MakeSampleList(list);
  return ListRead::NotOpened;
}

void WritePhoneList(const PhoneList& list, const fs::path& dir, FileSystemCalls& calls) {
  const std::string bytes = ListFileContent(list);
  try {
    WriteFileKeepingMode(ListFilePath(list.baseName, dir), bytes,
                         fs::perms::owner_read | fs::perms::owner_write |
                             fs::perms::group_read | fs::perms::others_read,
                         calls);
  } catch (const std::system_error& error) {
    throw RuntimeFailure(error.what());
  }
}

void MakeSampleList(PhoneList& list) {
  PhoneEntry sample;
  sample.name = "Sample Entry";
  sample.note = Fitted("An example to dial; add your own entries from the F1 menu.", kFieldWidth);
  sample.number = "555-0100";
  sample.calls = 0;
  list.entries.assign(1, sample);
  list.recordsBeyondLimit.clear();
}

}  // namespace vox
