#pragma once
// The rows a log line takes on the pager's screen, and the log's last page
// as found from the end of the file.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_tail.h"

namespace vox {

inline constexpr int kPageLines = 22;

// The bytes at the end of a log that always hold its last page: a page is at
// most 22 rows of 80 characters and their line ends (a byte never takes less
// than one column), and one byte more shows where its first line begins.
inline constexpr size_t kLastPageBytes = 4096;

// Tabs (a log edited by hand) to the next of every eighth column.
std::string ExpandTabs(std::string_view line);
// The column (0-based) after byte c of a line, standing at column.
size_t ColumnAfter(size_t column, char c);

// The screen rows a line (tabs expanded) takes, wrapping at column 80; an
// empty line takes one.
int RowsOf(const std::string& text);

// The last lines of the file whose tail this is, tabs expanded, in file
// order, as many as fill at most a page; lines end as the line reader ends
// them (LF, or CR LF), a Ctrl-Z as the last byte is not text. A last line
// longer than a page gives its last page's worth of rows (aligned as the
// whole line wraps only when the tail holds its start: see CutLastLineEnd).
std::vector<std::string> LastPageLines(const FileTail& tail);

// Where the last line's text ends in the tail, when the line begins before
// the tail, or may: where its rows start then depends on what is not read.
// nullopt when the tail holds the line's start.
std::optional<size_t> CutLastLineEnd(const FileTail& tail);

}  // namespace vox
