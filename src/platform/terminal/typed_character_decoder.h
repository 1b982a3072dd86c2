#pragma once
// The bytes a terminal sends for typed or pasted text, made into characters
// in the locale's encoding (UTF-8 as a rule). A byte that begins no
// character there is dropped alone, and the bytes after it are read afresh,
// so one bad byte costs that byte and nothing typed with it.

#include <cwchar>
#include <deque>
#include <string>

namespace vox {

class TypedCharacterDecoder {
 public:
  // Adds one byte; the characters it completes go to out, in order.
  void Push(unsigned char byte, std::deque<wint_t>& out);

 private:
  std::string pending_;  // the start of a character not yet complete
};

}  // namespace vox
