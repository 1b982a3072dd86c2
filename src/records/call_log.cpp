#include "records/call_log.h"

#include "platform/files/append_only_file.h"
#include "platform/files/file_identity.h"
#include "platform/files/file_names.h"
#include "platform/text/glyphs.h"
#include "records/calling_card.h"
#include "records/date_time_texts.h"

namespace vox {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kDoubleLine = glyph::kDoubleHorizontal;
constexpr int kMarkerColumn = 39;
constexpr std::string_view kIncoming = "Incoming call";
constexpr std::string_view kNumberLead = "  Telephone number: ";
constexpr std::string_view kNoteLead = "  ";
constexpr fs::perms kNewLogMode =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

std::string Line(std::string_view text) { return std::string(text) + std::string(kLineEnd); }

// Columns 1-41: the label in 36 columns, then five blanks, the third of them
// ">" when the label did not fit.
std::string LabelPart(const std::string& label) {
  std::string part = label.substr(0, kLabelColumns);
  part.resize(kLabelColumns + 5, ' ');
  if (label.size() > static_cast<size_t>(kLabelColumns)) part[kMarkerColumn - 1] = '>';
  return part;
}

// The last of the 21 note lines that is not empty (1-based), 0 when all are.
size_t LastNoteLine(const CallRecord& record) {
  for (size_t k = record.noteLines.size(); k > 0; --k)
    if (!record.noteLines[k - 1].empty()) return k;
  return 0;
}

}  // namespace

fs::path CallLogPath(const fs::path& dir, const std::string& baseName) {
  return ResolveFileName(dir, baseName + ".log");
}

CallLogState FindCallLog(const fs::path& dir, const std::string& baseName) {
  switch (ProbeReadable(CallLogPath(dir, baseName))) {
    case FileProbe::Readable: return CallLogState::Readable;
    case FileProbe::Missing: return CallLogState::Missing;
    case FileProbe::Unreadable: return CallLogState::Unreadable;
  }
  return CallLogState::Unreadable;
}

std::string CallLogHeader() {
  std::string first = "Name" + std::string(41, ' ') + "Date           Time" + "       Length";
  return Line(first) + Line(std::string(kCallLineWidth, kDoubleLine));
}

std::string CallLine(const CallRecord& record) {
  const std::string gap(3, ' ');
  return LabelPart(record.label) + ZerosToLetterO(FormatShortDate(record.startDate)) + gap +
         ZerosToLetterO(FormatClock(record.startTime)) + gap + ZerosToLetterO(record.lengthText);
}

std::string LoggedNumber(const CallRecord& record) {
  if (record.number == kIncoming) return "Unknown";
  if (!record.cardUsed) return record.number;
  return WithoutCardPart(record.number);  // the calling-card number never goes into the log
}

std::string CallLogRecord(const CallRecord& record) {
  std::string text =
      Line("") + Line(CallLine(record)) + Line(std::string(kNumberLead) + LoggedNumber(record));
  const size_t last = LastNoteLine(record);
  for (size_t k = 0; k < last; ++k) text += Line(std::string(kNoteLead) + record.noteLines[k]);
  return text;
}

LogWrite CreateCallLog(const fs::path& dir, const std::string& baseName, FileSystemCalls& calls) {
  // CreateNewFile refuses a name that exists in any form, matched here
  // without regard to case.
  return CreateNewFile(CallLogPath(dir, baseName), CallLogHeader(), kNewLogMode, calls)
             ? LogWrite::Written
             : LogWrite::Failed;
}

LogWrite AppendCallToLog(const fs::path& dir, const std::string& baseName, const CallRecord& record,
                         FileSystemCalls& calls, int* error) {
  return AppendToFile(CallLogPath(dir, baseName), CallLogRecord(record), kLineEnd, calls, error)
             ? LogWrite::Written
             : LogWrite::Failed;
}

fs::path UnloggedCallsPath(const fs::path& dir, const std::string& baseName) {
  return CallLogPath(dir, baseName).string() + std::string(kUnsavedSuffix);
}

bool KeepUnloggedCall(const fs::path& dir, const std::string& baseName, const CallRecord& record) {
  const fs::path path = UnloggedCallsPath(dir, baseName);
  const std::string text = CallLogRecord(record);
  // In a folder others may write to, a link or another user's file under
  // this name would take the call elsewhere: only the user's own is added to.
  if (ProbeReadable(path) == FileProbe::Missing) return CreateNewFile(path, text, kNewLogMode);
  return AppendToOwnFile(path, text, kLineEnd);
}

}  // namespace vox
