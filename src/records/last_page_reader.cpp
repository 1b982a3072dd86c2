#include "records/last_page_reader.h"

#include <algorithm>
#include <cstdint>
#include <deque>

#include "platform/files/file_tail.h"
#include "platform/files/text_line_reader.h"
#include "platform/terminal/text_screen.h"
#include "records/log_page.h"

namespace vox {

namespace {

constexpr int64_t kChunkBytes = 4096;

// At most kChunkBytes of the file from offset on, short of end.
std::string ChunkAt(TextLineReader& file, int64_t offset, int64_t end) {
  std::string chunk(static_cast<size_t>(std::min(end - offset, kChunkBytes)), '\0');
  file.ReadBytesAt(offset, chunk.data(), chunk.size());
  return chunk;
}

// Where the line that reaches offset begins: just past the last LF before
// offset, or at the file's start.
int64_t LineStartBefore(TextLineReader& file, int64_t offset) {
  while (offset > 0) {
    const int64_t from = std::max<int64_t>(0, offset - kChunkBytes);
    const std::string chunk = ChunkAt(file, from, offset);
    const size_t lf = chunk.rfind('\n');
    if (lf != std::string::npos) return from + static_cast<int64_t>(lf) + 1;
    offset = from;
  }
  return 0;
}

// Where the first of the last rows of the line from start to end begins,
// the line wrapped with its tabs expanded. A tab never reaches past a row's
// end (a row is ten tab stops wide), so every row starts at a byte of its own.
int64_t StartOfLastRows(TextLineReader& file, int64_t start, int64_t end, size_t rows) {
  static_assert(kScreenCols % 8 == 0);
  std::deque<int64_t> rowStarts;
  size_t column = 0;  // within the row
  for (int64_t at = start; at < end;) {
    const std::string chunk = ChunkAt(file, at, end);
    for (size_t i = 0; i < chunk.size(); ++i) {
      if (column == 0) rowStarts.push_back(at + static_cast<int64_t>(i));
      if (rowStarts.size() > rows) rowStarts.pop_front();
      column = ColumnAfter(column, chunk[i]) % kScreenCols;
    }
    at += static_cast<int64_t>(chunk.size());
  }
  return rowStarts.empty() ? start : rowStarts.front();
}

// The last page's rows of the line that ends at lineEnd and begins at or
// before the tail's start.
std::string LastRowsOfLongLine(TextLineReader& file, const FileTail& tail, int64_t lineEnd) {
  const int64_t start = LineStartBefore(file, tail.start);
  const int64_t from = StartOfLastRows(file, start, lineEnd, static_cast<size_t>(kPageLines));
  std::string bytes(static_cast<size_t>(lineEnd - from), '\0');
  file.ReadBytesAt(from, bytes.data(), bytes.size());
  // From a row's start the tabs expand as they do from the line's start.
  return ExpandTabs(bytes);
}

}  // namespace

std::optional<std::vector<std::string>> ReadLastPage(const std::filesystem::path& path) {
  std::optional<FileTail> tail = ReadFileTail(path, kLastPageBytes);
  if (!tail) return std::nullopt;
  const std::optional<size_t> cutEnd = CutLastLineEnd(*tail);
  if (!cutEnd) return LastPageLines(*tail);
  std::optional<TextLineReader> file = TextLineReader::Open(path);
  if (!file) return std::nullopt;
  const int64_t lineEnd = tail->start + static_cast<int64_t>(*cutEnd);
  return std::vector<std::string>{LastRowsOfLongLine(*file, *tail, lineEnd)};
}

}  // namespace vox
