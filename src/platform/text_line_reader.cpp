#include "platform/text_line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/regular_file.h"

namespace vox {

namespace {
// Lines are taken out as they come, so the buffer holds one chunk and a
// line cut at its end, whatever the file's size.
constexpr size_t kChunk = 4096;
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
  const size_t kept = buffer_.size();
  // Room for a cut line and a chunk in one block from the start.
  if (buffer_.capacity() < 2 * kChunk) buffer_.reserve(2 * kChunk);
  buffer_.resize(kept + kChunk);  // read straight into the buffer
  for (;;) {
    ssize_t got = ::read(fd_, buffer_.data() + kept, kChunk);
    if (got < 0 && errno == EINTR) continue;
    buffer_.resize(kept + static_cast<size_t>(got < 0 ? 0 : got));
    if (got < 0) throw std::system_error(errno, std::generic_category(), "cannot read file");
    if (got == 0) {
      atEnd_ = true;
      DropEndOfFileMark();
      return false;
    }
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
