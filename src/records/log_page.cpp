#include "records/log_page.h"

#include "platform/terminal/text_screen.h"

namespace vox {

namespace {

constexpr size_t kTabWidth = 8;
constexpr char kEndOfFileMark = '\x1A';

// The line whose text ends at end (where its LF stands, or the end of the
// text), without its line end: a CR just before the LF, as the line reader
// reads it. lineStart is where it begins.
std::string_view LineBefore(std::string_view text, size_t end, size_t& lineStart) {
  size_t lf = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
  lineStart = lf == std::string_view::npos ? 0 : lf + 1;
  std::string_view line = text.substr(lineStart, end - lineStart);
  if (end < text.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The tail's text without a last Ctrl-Z, and where its last line's text
// ends: the last line's own ending opens no line.
std::string_view TextOf(const FileTail& tail, size_t& end) {
  std::string_view text = tail.bytes;
  if (!text.empty() && text.back() == kEndOfFileMark) text.remove_suffix(1);
  end = text.size();
  if (end > 0 && text[end - 1] == '\n') --end;
  return text;
}

std::string LastRowsOf(std::string text, int rows) {
  const int extra = RowsOf(text) - rows;
  if (extra > 0) text.erase(0, static_cast<size_t>(extra) * kScreenCols);
  return text;
}

}  // namespace

std::string ExpandTabs(std::string_view line) {
  std::string text;
  text.reserve(line.size());
  for (char c : line) {
    if (c != '\t') {
      text += c;
      continue;
    }
    text.append(ColumnAfter(text.size(), c) - text.size(), ' ');
  }
  return text;
}

size_t ColumnAfter(size_t column, char c) {
  return c == '\t' ? column + kTabWidth - column % kTabWidth : column + 1;
}

int RowsOf(const std::string& text) {
  int rows = static_cast<int>((text.size() + kScreenCols - 1) / kScreenCols);
  return rows < 1 ? 1 : rows;
}

std::vector<std::string> LastPageLines(const FileTail& tail) {
  size_t end = 0;
  const std::string_view text = TextOf(tail, end);
  if (text.empty()) return {};
  std::vector<std::string> lines;  // the last first
  int rows = 0;
  for (;;) {
    size_t lineStart = 0;
    std::string_view line = LineBefore(text, end, lineStart);
    // Begun before the tail: only a last line longer than a page can be.
    const bool cut = lineStart == 0 && !tail.wholeFile;
    std::string expanded = ExpandTabs(line);
    const int lineRows = RowsOf(expanded);
    if (lines.empty() && (cut || lineRows > kPageLines)) {
      lines.push_back(LastRowsOf(std::move(expanded), kPageLines));
      break;
    }
    if (cut || rows + lineRows > kPageLines) break;
    rows += lineRows;
    lines.push_back(std::move(expanded));
    if (lineStart == 0) break;
    end = lineStart - 1;  // the LF that ends the line before
  }
  return {lines.rbegin(), lines.rend()};
}

std::optional<size_t> CutLastLineEnd(const FileTail& tail) {
  size_t end = 0;
  const std::string_view text = TextOf(tail, end);
  if (tail.wholeFile || text.empty()) return std::nullopt;
  size_t lineStart = 0;
  const std::string_view line = LineBefore(text, end, lineStart);
  if (lineStart != 0) return std::nullopt;
  return line.size();
}

}  // namespace vox
