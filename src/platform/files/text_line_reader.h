#pragma once
// Reads a text file line by line, the lines of a list or settings file.
// A line ends with CR LF; LF alone is accepted as well (a file edited on
// Linux), and a last line without an ending still counts. A DOS end-of-file
// mark (Ctrl-Z) as the file's last byte ends the file. Any other byte,
// a CR inside a line among them, stays in the line, so a file read and
// written back keeps its bytes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/file_identity.h"

namespace vox {

class TextLineReader {
 public:
  // nullopt when path cannot be opened for reading or is not a regular file
  // (a FIFO among them: it is not waited on).
  static std::optional<TextLineReader> Open(const std::filesystem::path& path);
  // The same, reading from byte offset on (a place Offset gave).
  static std::optional<TextLineReader> OpenAt(const std::filesystem::path& path, int64_t offset);

  TextLineReader(TextLineReader&& other) noexcept;
  TextLineReader& operator=(TextLineReader&&) = delete;
  TextLineReader(const TextLineReader&) = delete;
  ~TextLineReader();

  // The file being read.
  FileIdentity Identity() const { return IdentityOfDescriptor(fd_); }

  // The next line without its ending, of which only the first keep bytes
  // are put in line; false at the end of the file. A line longer than the
  // buffer is measured first and then read straight into line, so a line
  // costs the memory of what is kept of it, once, whatever its length.
  // Throws RuntimeFailure when the file cannot be read.
  bool ReadLine(std::string& line, size_t keep = std::string::npos);
  // Passes over the next line as ReadLine would read it, holding no more
  // than a chunk of it however long it is; false at the end of the file.
  bool SkipLine();
  // Where in the file the next line begins.
  int64_t Offset() const { return bufferStart_ + static_cast<int64_t>(pos_); }
  // length bytes of the file from offset on, as they lie (line ends and
  // all), put into into; the lines being read are not moved. Throws
  // RuntimeFailure when they cannot be read, the file's end among them.
  void ReadBytesAt(int64_t offset, char* into, size_t length);

 private:
  TextLineReader(int fd, int64_t offset) : fd_(fd), bufferStart_(offset) {}
  bool Fill();  // false at the end of the file
  void DropEndOfFileMark();
  size_t ReadChunk(char* into);  // 0 at the end of the file
  bool ReadLongLine(std::string& line, size_t keep);
  void ReadAt(int64_t offset, std::string& line, size_t length);

  int fd_ = -1;
  int64_t bufferStart_ = 0;  // the file offset of buffer_[0]
  std::string buffer_;
  size_t pos_ = 0;
  bool atEnd_ = false;
};

}  // namespace vox
