#pragma once
// Comma-separated values as spreadsheets and address books write them:
// fields in double quotes may hold the separator, line breaks and doubled
// quotes.

#include <string>
#include <string_view>
#include <vector>

namespace vox {

using CsvRecord = std::vector<std::string>;

// The records of text, fields split at separator. Empty lines give no record.
std::vector<CsvRecord> ParseCsv(std::string_view text, char separator);

// The separator a header line uses: ";" when it has more semicolons than
// commas outside quotes (spreadsheets in many countries write so), else ",".
char GuessCsvSeparator(std::string_view text);

// One record as a line ended by CR LF, a field quoted when it holds a comma,
// a quote, a line break or blanks at an end.
std::string CsvLine(const CsvRecord& record);

}  // namespace vox
