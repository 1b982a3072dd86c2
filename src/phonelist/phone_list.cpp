#include "phonelist/phone_list.h"

#include <limits>
#include <new>
#include <string_view>
#include <system_error>

#include "core/failure.h"
#include "core/leading_number.h"
#include "core/number_text.h"
#include "core/text.h"
#include "phonelist/records_past_limit.h"
#include "platform/files/file_names.h"
#include "platform/files/safe_file.h"
#include "platform/files/text_line_reader.h"
#include "platform/text/glyphs.h"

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

// The number line is kept whole: it is moved in and cut in place, never
// copied, so a long one costs its own size once.
constexpr std::string_view kSourceIdMark = " UID:";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The UID after the note's columns, or nothing when they hold none (any
// other text there is ignored, as it always was).
std::string SourceIdOf(std::string_view noteLine) {
  if (noteLine.size() <= kFieldWidth + kSourceIdMark.size()) return "";
  std::string_view tail = noteLine.substr(kFieldWidth);
  if (!tail.starts_with(kSourceIdMark)) return "";
  tail.remove_prefix(kSourceIdMark.size());
  tail = tail.substr(0, tail.find_last_not_of(' ') + 1);
  std::string id;
  for (size_t i = 0; i < tail.size(); ++i) {
    const auto byte = static_cast<unsigned char>(tail[i]);
    // Only what the writer writes: anything else is no UID of ours.
    if (byte <= ' ' || byte >= 0x7F) return "";
    if (tail[i] != '%') {
      id += tail[i];
      continue;
    }
    if (i + 2 >= tail.size()) return "";
    const int high = HexValue(tail[i + 1]), low = HexValue(tail[i + 2]);
    if (high < 0 || low < 0) return "";
    id += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return id;
}

PhoneEntry EntryFrom(const std::string& nameLine, const std::string& noteLine,
                     std::string&& numberLine) {
  PhoneEntry entry;
  entry.sourceId = SourceIdOf(noteLine);
  entry.name = WithoutTrailingBlanks(std::string_view(nameLine).substr(0, kNameWidth));
  entry.calls = CountOf(nameLine);
  entry.note = Fitted(noteLine, kFieldWidth);
  const size_t last = numberLine.find_last_not_of(' ');
  numberLine.erase(last == std::string::npos ? 0 : last + 1);
  entry.number = std::move(numberLine);
  return entry;
}

enum class RecordLines {
  Whole,     // all three lines read
  End,       // a clean end of the file: no line left
  CutShort,  // the file ends after one or two lines of a record
};

// How much of each line of a record is kept: the name and its count (no
// count this system writes comes near the limit), the note, and the number
// whole. A long line costs only what is kept of it.
constexpr size_t kNameLineKept = kNameWidth + 256;
// The note and the UID after it, escaped.
constexpr size_t kNoteLineKept = kFieldWidth + kSourceIdMark.size() + kMostSourceIdLength;

// The next record's three lines. Throws RuntimeFailure on a read error.
RecordLines ReadRecordLines(TextLineReader& reader, std::string (&lines)[3]) {
  if (!reader.ReadLine(lines[0], kNameLineKept)) return RecordLines::End;
  if (!reader.ReadLine(lines[1], kNoteLineKept) || !reader.ReadLine(lines[2]))
    return RecordLines::CutShort;
  return RecordLines::Whole;
}

// A read error, or a record cut short, within the first record or later.
ListRead FailedRead(const PhoneList& list) {
  return list.entries.empty() ? ListRead::FailedInFirstRecord : ListRead::FailedLater;
}

ListRead ReadEntries(TextLineReader& reader, PhoneList& list) {
  list.entries.reserve(kEntryLimit);  // one block, not a trail of outgrown ones
  std::string lines[3];
  try {
    while (list.count() < kEntryLimit) {
      const RecordLines got = ReadRecordLines(reader, lines);
      if (got == RecordLines::End) return ListRead::Read;
      if (got == RecordLines::CutShort) return FailedRead(list);
      list.entries.push_back(EntryFrom(lines[0], lines[1], std::move(lines[2])));
    }
    // Past the limit only the place of the records is kept, once a whole one
    // is seen to be there.
    const int64_t at = reader.Offset();
    if (WholeRecordFollows(reader)) list.recordsPastLimitAt = at;
  } catch (const RuntimeFailure&) {
    return FailedRead(list);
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

std::string NoteLine(const PhoneEntry& entry) {
  return Fitted(entry.note, kFieldWidth) + " " + glyph::kVertical +
         " Calls:" + NumberText(entry.calls);
}

std::string SourceIdTail(const std::string& sourceId) {
  if (sourceId.empty()) return "";
  std::string tail(kSourceIdMark);
  constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : sourceId) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > ' ' && byte < 0x7F && c != '%') {
      tail += c;
    } else {
      tail += '%';
      tail += kHex[byte >> 4];
      tail += kHex[byte & 15];
    }
  }
  if (tail.size() - kSourceIdMark.size() > kMostSourceIdLength) return "";
  return tail;
}

std::string EntryRecord(const PhoneEntry& entry) {
  return Fitted(entry.name, kNameWidth) + NumberText(entry.calls) + "\r\n" +
         Fitted(entry.note, kFieldWidth) + SourceIdTail(entry.sourceId) + "\r\n" +
         Fitted(entry.number, kFieldWidth) + "\r\n";
}

fs::path ListFilePath(const std::string& baseName, const fs::path& dir) {
  return ResolveFileName(dir, baseName + ".lst");
}

std::string EntryRecords(const PhoneList& list) {
  std::string bytes;
  bytes.reserve(list.entries.size() * EntryRecord(PhoneEntry{}).size());
  for (const PhoneEntry& entry : list.entries) bytes += EntryRecord(entry);
  return bytes;
}

ListRead ReadPhoneList(PhoneList& list, const fs::path& dir) {
  const fs::path file = ListFilePath(list.baseName, dir);
  list.entries.clear();
  list.recordsPastLimitAt.reset();
  list.readFrom.reset();
  std::optional<TextLineReader> reader = TextLineReader::Open(file);
  if (reader) {
    list.readFrom = reader->Identity();
    try {
      return ReadEntries(*reader, list);
    } catch (const std::bad_alloc&) {
      list.entries = {};  // their memory goes back
      list.recordsPastLimitAt.reset();
      return ListRead::OutOfMemory;
    }
  }
  if (!IsMissing(file)) return ListRead::Unreadable;
  MakeSampleList(list);
  list.readFrom = FileIdentity{};  // none: a file that turns up before the save is another's
  return ListRead::NotOpened;
}

void WritePhoneList(PhoneList& list, const fs::path& dir, FileSystemCalls& calls) {
  const fs::path file = ListFilePath(list.baseName, dir);
  const std::string entries = EntryRecords(list);
  std::optional<SaveCheck> check;
  if (list.readFrom) check = SaveCheck{*list.readFrom, {}};
  try {
    WriteFileKeepingMode(
        file,
        [&](const ContentSink& put) {
          put(entries);
          CopyRecordsPastLimit(list, file, put);
        },
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
            fs::perms::others_read,
        calls, check ? &*check : nullptr);
    if (check) list.readFrom = check->written;
    if (list.recordsPastLimitAt) list.recordsPastLimitAt = static_cast<int64_t>(entries.size());
  } catch (const std::system_error& error) {  // from the file system library
    throw RuntimeFailure::From(error);
  }
}

void MakeSampleList(PhoneList& list) {
  PhoneEntry sample;
  sample.name = "Sample Entry";
  sample.note = Fitted("An example to dial; add your own entries from the F1 menu.", kFieldWidth);
  sample.number = "555-0100";
  sample.calls = 0;
  list.entries.assign(1, sample);
  list.recordsPastLimitAt.reset();
}

}  // namespace vox
