#pragma once
// Netstrings ("<length>:<bytes>,"), the framing of the SIP phone's control
// socket. What comes over the socket is outside input: a length past the
// limit or a frame that breaks the form stops the reader with a fault, so a
// stray or hostile peer cannot make the program hold unbounded data.

#include <optional>
#include <string>
#include <string_view>

namespace vox {

// The phone's messages are a few hundred bytes; a command's answer (a list
// of calls, of accounts) a few kilobytes at most.
constexpr size_t kNetstringLimit = size_t{64} * 1024;

std::string EncodeNetstring(std::string_view payload);

class NetstringReader {
 public:
  explicit NetstringReader(size_t limit = kNetstringLimit) : limit_(limit) {}

  // Takes bytes as they came; nothing is taken after a fault.
  void Feed(std::string_view bytes);
  // The next whole message, in order (nullopt: none whole yet, or a fault).
  std::optional<std::string> Next();
  // Empty while the stream keeps its form; else what broke it.
  const std::string& Fault() const { return fault_; }

 private:
  void Fail(std::string what);

  size_t limit_;
  std::string buffer_;
  std::string fault_;
};

}  // namespace vox
