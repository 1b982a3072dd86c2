#pragma once
// Small text pieces the contact readers share.

#include <string>
#include <string_view>
#include <vector>

namespace vox {

// Without blanks, tabs, CR and LF at either end.
std::string Trimmed(std::string_view text);
// The lines of text, whatever ends them (CR LF, LF or CR alone).
std::vector<std::string> SplitLines(std::string_view text);
// The same lines one at a time, as views into text (no copy of a whole file).
class LineViews {
 public:
  explicit LineViews(std::string_view text) : rest_(text) {}
  // The next line, false at the end.
  bool Next(std::string_view& line);

 private:
  std::string_view rest_;
};
// The lines of text joined by one blank, each without white space at its
// ends, tabs made blanks (blanks inside a line are kept as they are): a note
// of several lines on one line.
std::string OnOneLine(std::string_view text);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
// UTF-8 text without the characters that show nothing but change how text
// runs or breaks: direction marks and embeddings, byte order marks, soft
// hyphens, zero-width spaces and joiners. Phones put them around numbers
// written in right-to-left scripts.
std::string WithoutInvisibleMarks(std::string_view utf8);
// UTF-8 text with every control character (C0, DEL and C1) as "?": what a
// contact file says reaches a terminal in messages, and must not drive it.
std::string WithoutControls(std::string_view utf8);
// text split at every separator (empty pieces kept).
std::vector<std::string> SplitAt(std::string_view text, char separator);

}  // namespace vox
