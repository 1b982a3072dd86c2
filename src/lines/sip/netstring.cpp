/*
 * Frames payloads and takes them out of a byte stream that may arrive in pieces. Feed gathers
 * bytes, Next hands out one whole payload per call, and the first fault ends both for good.
 */
#include "lines/sip/netstring.h"

namespace vox {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string EncodeNetstring(std::string_view payload) {
  std::string framed = std::to_string(payload.size());
  framed += ':';
  framed += payload;
  framed += ',';
  return framed;
}

void NetstringReader::Feed(std::string_view bytes) {
  if (!fault_.empty()) return;
  buffer_ += bytes;
}

void NetstringReader::Fail(std::string what) {
  fault_ = std::move(what);
  buffer_.clear();
}

std::optional<std::string> NetstringReader::Next() {
  if (!fault_.empty()) return std::nullopt;
  size_t length = 0;
  size_t at = 0;
  for (; at < buffer_.size() && IsDigit(buffer_[at]); ++at) {
    length = length * 10 + static_cast<size_t>(buffer_[at] - '0');
    // Checked after each digit, so a long run of digits is stopped before length could wrap
    // around.
    if (length > limit_) {
      Fail("a message longer than " + std::to_string(limit_) + " bytes");
      return std::nullopt;
    }
  }
  if (at == buffer_.size()) return std::nullopt;  // the length goes on
  if (at == 0 || buffer_[at] != ':') {
    Fail("a message without its length");
    return std::nullopt;
  }
  const size_t start = at + 1;
  // "5:hello," has start 2 and needs 2 + 5 + 1 = 8 bytes; with fewer, the buffer is left alone and
  // read afresh from its front next time.
  if (buffer_.size() < start + length + 1) return std::nullopt;
  if (buffer_[start + length] != ',') {
    Fail("a message not ended by a comma");
    return std::nullopt;
  }
  std::string payload = buffer_.substr(start, length);
  buffer_.erase(0, start + length + 1);
  return payload;
}

}  // namespace vox
