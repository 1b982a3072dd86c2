#include "platform/files/text_line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/failure.h"
#include "platform/files/regular_file.h"

namespace vox {

namespace {
// Lines are taken out as they come, so the buffer holds one chunk and a
// line cut at its end, whatever the file's size.
constexpr size_t kChunk = 4096;
constexpr char kEndOfFileMark = '\x1A';
}  // namespace

std::optional<TextLineReader> TextLineReader::Open(const std::filesystem::path& path) {
  return OpenAt(path, 0);
}

std::optional<TextLineReader> TextLineReader::OpenAt(const std::filesystem::path& path,
                                                     int64_t offset) {
  int fd = OpenRegularFileForReading(path);
  if (fd < 0) return std::nullopt;
  if (offset != 0 && ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
    ::close(fd);
    return std::nullopt;
  }
  return TextLineReader(fd, offset);
}

TextLineReader::TextLineReader(TextLineReader&& other) noexcept
    : fd_(other.fd_),
      bufferStart_(other.bufferStart_),
      buffer_(std::move(other.buffer_)),
      pos_(other.pos_),
      atEnd_(other.atEnd_) {
  other.fd_ = -1;
}

TextLineReader::~TextLineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool TextLineReader::Fill() {
  if (atEnd_) return false;
  buffer_.erase(0, pos_);
  bufferStart_ += static_cast<int64_t>(pos_);
  pos_ = 0;
  const size_t kept = buffer_.size();
  // Room for a cut line and a chunk in one block from the start.
  if (buffer_.capacity() < 2 * kChunk) buffer_.reserve(2 * kChunk);
  buffer_.resize(kept + kChunk);  // read straight into the buffer
  for (;;) {
    ssize_t got = ::read(fd_, buffer_.data() + kept, kChunk);
    if (got < 0 && errno == EINTR) continue;
    buffer_.resize(kept + static_cast<size_t>(got < 0 ? 0 : got));
    if (got < 0) throw RuntimeFailure::FromErrno(errno, "cannot read file");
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

bool TextLineReader::ReadLine(std::string& line, size_t keep) {
  size_t searchFrom = pos_;
  for (;;) {
    size_t lf = buffer_.find('\n', searchFrom);
    if (lf != std::string::npos) {
      size_t end = (lf > pos_ && buffer_[lf - 1] == '\r') ? lf - 1 : lf;
      line.assign(buffer_, pos_, std::min(end - pos_, keep));
      pos_ = lf + 1;
      return true;
    }
    // More than a chunk without a line end: a long line, never gathered
    // in the buffer.
    if (buffer_.size() - pos_ >= kChunk && !atEnd_) return ReadLongLine(line, keep);
    searchFrom = buffer_.size() - pos_;  // offset survives the compaction in Fill
    if (!Fill()) break;
    searchFrom += pos_;
  }
  if (pos_ >= buffer_.size()) return false;
  line.assign(buffer_, pos_, std::min(buffer_.size() - pos_, keep));
  pos_ = buffer_.size();
  return true;
}

size_t TextLineReader::ReadChunk(char* into) {
  for (;;) {
    ssize_t got = ::read(fd_, into, kChunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw RuntimeFailure::FromErrno(errno, "cannot read file");
    return static_cast<size_t>(got);
  }
}

// The line begins at pos_ and has no line end in the buffer. Its length is
// found by reading on chunk by chunk, keeping nothing but the chunk after
// its end; then what is kept of it is read into line by its offset.
bool TextLineReader::ReadLongLine(std::string& line, size_t keep) {
  const int64_t start = bufferStart_ + static_cast<int64_t>(pos_);
  int64_t next = bufferStart_ + static_cast<int64_t>(buffer_.size());  // where the file is read on
  char last = buffer_.back();  // the byte before the chunk read next
  int64_t end = next;          // the line's end, its CR LF or the file's end not included
  pos_ = 0;
  for (;;) {
    bufferStart_ = next;
    buffer_.resize(kChunk);
    const size_t got = ReadChunk(buffer_.data());
    buffer_.resize(got);
    next += static_cast<int64_t>(got);
    if (got == 0) {
      atEnd_ = true;
      if (last == kEndOfFileMark) --end;
      break;
    }
    const size_t lf = buffer_.find('\n');
    if (lf != std::string::npos) {
      end = bufferStart_ + static_cast<int64_t>(lf);
      if ((lf > 0 ? buffer_[lf - 1] : last) == '\r') --end;
      pos_ = lf + 1;
      break;
    }
    last = buffer_.back();
    end = next;
  }
  ReadAt(start, line, std::min(static_cast<size_t>(end - start), keep));
  return true;
}

void TextLineReader::ReadAt(int64_t offset, std::string& line, size_t length) {
  line.clear();
  line.shrink_to_fit();  // the old line's memory goes before the new one's comes
  line.resize(length);
  ReadBytesAt(offset, line.data(), length);
}

void TextLineReader::ReadBytesAt(int64_t offset, char* into, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t got = ::pread(fd_, into + done, length - done, offset + static_cast<int64_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw RuntimeFailure::FromErrno(errno, "cannot read file");
    if (got == 0) throw RuntimeFailure::FromErrno(EIO, "the file shrank while it was read");
    done += static_cast<size_t>(got);
  }
}

bool TextLineReader::SkipLine() {
  bool passed = false;  // bytes of the line already let go
  for (;;) {
    size_t lf = buffer_.find('\n', pos_);
    if (lf != std::string::npos) {
      pos_ = lf + 1;
      return true;
    }
    // All but the last byte go, which may yet be the end-of-file mark.
    if (buffer_.size() - pos_ > 1) {
      pos_ = buffer_.size() - 1;
      passed = true;
    }
    if (!Fill()) break;
  }
  if (pos_ < buffer_.size()) {
    pos_ = buffer_.size();
    return true;
  }
  return passed;
}

}  // namespace vox
