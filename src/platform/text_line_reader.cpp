#include "platform/text_line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/regular_file.h"

namespace vox {

namespace {
constexpr size_t kChunk = 65536;
constexpr char kEndOfFileMark = '\x1A';
}  // namespace

std::optional<TextLineReader> TextLineReader::Open(const std::filesystem::path& path) {
  int fd = OpenRegularFileForReading(path);
  if (fd < 0) return std::nullopt;
  return TextLineReader(fd);
}

TextLineReader::TextLineReader(TextLineReader&& other) noexcept
    : fd_(other.fd_), buffer_(std::move(other.buffer_)), pos_(other.pos_), atEnd_(other.atEnd_) {
  other.fd_ = -1;
}

TextLineReader::~TextLineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool TextLineReader::Fill() {
  if (atEnd_) return false;
  buffer_.erase(0, pos_);
  pos_ = 0;
  char chunk[kChunk];
  for (;;) {
    ssize_t got = ::read(fd_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw std::system_error(errno, std::generic_category(), "cannot read file");
    if (got == 0) {
      atEnd_ = true;
      DropEndOfFileMark();
      return false;
    }
    buffer_.append(chunk, static_cast<size_t>(got));
    return true;
  }
}

void TextLineReader::DropEndOfFileMark() {
  if (buffer_.size() > pos_ && buffer_.back() == kEndOfFileMark) buffer_.pop_back();
}

bool TextLineReader::ReadLine(std::string& line) {
  size_t searchFrom = pos_;
  for (;;) {
    size_t lf = buffer_.find('\n', searchFrom);
    if (lf != std::string::npos) {
      size_t end = (lf > pos_ && buffer_[lf - 1] == '\r') ? lf - 1 : lf;
      line.assign(buffer_, pos_, end - pos_);
      pos_ = lf + 1;
      return true;
    }
    searchFrom = buffer_.size() - pos_;  // offset survives the compaction in Fill
    if (!Fill()) break;
    searchFrom += pos_;
  }
  if (pos_ >= buffer_.size()) return false;
  line.assign(buffer_, pos_, std::string::npos);
  pos_ = buffer_.size();
  return true;
}

}  // namespace vox
