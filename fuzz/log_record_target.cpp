#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "records/call_log.h"

namespace vox::fuzz {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kNumberLead = "  Telephone number: ";

// The input's fields, one a line: label, number, start date, start time,
// length, the card flag (empty or "0" off), then the note lines.
CallRecord RecordFrom(const std::vector<std::string>& f) {
  CallRecord record;
  record.label = f[0];
  record.number = f[1];
  record.startDate = f[2];
  record.startTime = f[3];
  record.lengthText = f[4];
  record.cardUsed = !(f[5].empty() || f[5] == "0");
  for (size_t k = 0; k < record.noteLines.size() && 6 + k < f.size(); ++k)
    record.noteLines[k] = f[6 + k];
  return record;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(kLineEnd, start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  Require(start == text.size(), "the record does not end with a line end");
  return lines;
}

}  // namespace

int FuzzLogRecord(const uint8_t* data, size_t size) {
  const std::vector<std::string> fields = Fields({data, size}, 6);
  const CallRecord record = RecordFrom(fields);
  const std::string text = CallLogRecord(record);
  const std::vector<std::string> lines = LinesOf(text);
  Require(lines.size() >= 3 && lines[0].empty(), "a record begins with a blank line");

  // The calling-card number (after the number's first bar, up to the
  // number's own waits) never goes into the log.
  const std::string logged = LoggedNumber(record);
  if (record.cardUsed && record.number != "Incoming call") {
    const size_t bar = record.number.find('|');
    if (bar != std::string::npos) {
      const size_t own = record.number.find_first_of("~|", bar + 1);
      Require(logged == record.number.substr(0, bar) +
                            (own == std::string::npos ? "" : record.number.substr(own)),
              "the calling-card number is logged");
    }
  }

  // Fields free of line ends give exactly one line each, and the note lines
  // up to the last one written.
  bool plain = true;
  for (const std::string& field : fields)
    if (field.find('\r') != std::string::npos) plain = false;
  if (plain) {
    size_t notes = 0;
    for (size_t k = 0; k < record.noteLines.size(); ++k)
      if (!record.noteLines[k].empty()) notes = k + 1;
    Require(lines.size() == 3 + notes, "the record has lines of the wrong count");
    Require(lines[2] == std::string(kNumberLead) + logged,
            "the number line is not the logged number");
  }
  return 0;
}

}  // namespace vox::fuzz
