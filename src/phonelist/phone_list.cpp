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

// False at a clean end of the file (no line left); a record cut short, or a
// read error, throws RuntimeFailure.
bool ReadRecord(TextLineReader& reader, PhoneEntry& entry) {
  std::string lines[3];
  try {
    if (!reader.ReadLine(lines[0])) return false;
    if (!reader.ReadLine(lines[1]) || !reader.ReadLine(lines[2])) {
      throw RuntimeFailure("the list file ends inside a record");
    }
  } catch (const std::system_error& error) {
    throw RuntimeFailure(error.what());
  }
  entry = EntryFrom(lines[0], lines[1], lines[2]);
  return true;
}

// Past the entry limit the lines are kept as they are, whatever they hold.
void ReadLinesBeyondLimit(TextLineReader& reader, std::string& text) {
  try {
    for (std::string line; reader.ReadLine(line);) text.append(line).append("\r\n");
  } catch (const std::system_error& error) {
    throw RuntimeFailure(error.what());
  }
}

ListRead ReadEntries(TextLineReader& reader, PhoneList& list) {
  list.entries.clear();
  list.entries.reserve(kEntryLimit);  // one block, not a trail of outgrown ones
  list.textBeyondLimit.clear();
  PhoneEntry entry;
  try {
    while (list.count() < kEntryLimit && ReadRecord(reader, entry))
      list.entries.push_back(std::move(entry));
    if (list.count() == kEntryLimit) ReadLinesBeyondLimit(reader, list.textBeyondLimit);
  } catch (const RuntimeFailure&) {
    return list.entries.empty() ? ListRead::FailedInFirstRecord : ListRead::FailedLater;
  }
  return ListRead::Read;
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
  bytes.reserve(list.entries.size() * EntryRecord(PhoneEntry{}).size() + list.textBeyondLimit.size());
  for (const PhoneEntry& entry : list.entries) bytes += EntryRecord(entry);
  bytes += list.textBeyondLimit;
  return bytes;
}

ListRead ReadPhoneList(PhoneList& list, const fs::path& dir) {
  std::optional<TextLineReader> reader = TextLineReader::Open(ListFilePath(list.baseName, dir));
  if (!reader) {
    MakeSampleList(list);
    return ListRead::NotOpened;
  }
  return ReadEntries(*reader, list);
}

void WritePhoneList(const PhoneList& list, const fs::path& dir) {
  const std::string bytes = ListFileContent(list);
  try {
    WriteFileKeepingMode(ListFilePath(list.baseName, dir), bytes,
                         fs::perms::owner_read | fs::perms::owner_write |
                             fs::perms::group_read | fs::perms::others_read);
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
  list.textBeyondLimit.clear();
}

}  // namespace vox
