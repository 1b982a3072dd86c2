#pragma once
// Reads a text file line by line, the lines of a list or settings file.
// A line ends with CR LF; LF alone is accepted as well (a file edited on
// Linux), and a last line without an ending still counts. A DOS end-of-file
// mark (Ctrl-Z) as the file's last byte ends the file. Any other byte,
// a CR inside a line among them, stays in the line, so a file read and
// written back keeps its bytes.

#include <filesystem>
#include <optional>
#include <string>

namespace vox {

class TextLineReader {
 public:
  // nullopt when path cannot be opened for reading or is not a regular file
  // (a FIFO among them: it is not waited on).
  static std::optional<TextLineReader> Open(const std::filesystem::path& path);

  TextLineReader(TextLineReader&& other) noexcept;
  TextLineReader& operator=(TextLineReader&&) = delete;
  TextLineReader(const TextLineReader&) = delete;
  ~TextLineReader();

  // The next line without its ending; false at the end of the file.
  // Throws std::system_error when the file cannot be read.
  bool ReadLine(std::string& line);

 private:
  explicit TextLineReader(int fd) : fd_(fd) {}
  bool Fill();  // false at the end of the file
  void DropEndOfFileMark();

  int fd_ = -1;
  std::string buffer_;
  size_t pos_ = 0;
  bool atEnd_ = false;
};

}  // namespace vox
