/*
 * Reads and writes CSV text character by character. ParseCsv splits text into records, with a
 * quoted flag that turns separators and line breaks into plain field content. GuessCsvSeparator
 * can pick its separator from the first line. CsvLine goes the other way and joins with commas
 * whatever separator was read.
 */
#include "contacts/csv_records.h"

namespace vox {

std::vector<CsvRecord> ParseCsv(std::string_view text, char separator) {
  std::vector<CsvRecord> records;
  CsvRecord record;
  std::string field;
  bool quoted = false;
  bool fieldStarted = false;  // a record with only an empty line is none
  auto endField = [&] {
    record.push_back(field);
    field.clear();
  };
  auto endRecord = [&] {
    // "a," gives two fields, "a" and an empty one, since the record is no longer empty; a blank
    // line has neither a field nor a start.
    if (fieldStarted || !record.empty()) {
      endField();
      records.push_back(record);
    }
    record.clear();
    field.clear();
    fieldStarted = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
      fieldStarted = true;
    } else if (c == separator) {
      endField();
      fieldStarted = true;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRecord();
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  // Text without a final line break still yields its last record; after a break this call adds
  // nothing.
  endRecord();
  return records;
}

char GuessCsvSeparator(std::string_view text) {
  int commas = 0;
  int semicolons = 0;
  bool quoted = false;
  for (char c : text) {
    // A doubled quote flips the flag twice, so it needs no case here.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    if (c == ',') ++commas;
    if (c == ';') ++semicolons;
  }
  // A tie, or no separator at all, gives the comma.
  return semicolons > commas ? ';' : ',';
}

std::string CsvLine(const CsvRecord& record) {
  std::string line;
  for (size_t i = 0; i < record.size(); ++i) {
    const std::string& field = record[i];
    if (i > 0) line += ',';
    bool needsQuotes = field.find_first_of(",\"\r\n") != std::string::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!needsQuotes) {
      line += field;
      continue;
    }
    line += '"';
    for (char c : field) line += (c == '"') ? std::string("\"\"") : std::string(1, c);
    line += '"';
  }
  return line + "\r\n";
}

}  // namespace vox
