#include "platform/terminal/terminal_identity.h"

#include <vector>

namespace vox {

namespace {

// xterm answers "ESC [ > 41 ; patch ; 0 c" (a VT420, its own patch number);
// it repeats any glyph, wide or not, since long before this patch.
constexpr int kXtermId = 41;
constexpr int kXtermPatchRepeatingAnyGlyph = 280;

std::vector<int> Numbers(std::string_view params) {
  std::vector<int> numbers{0};
  for (char c : params) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (numbers.back() < 100000) {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

bool KnownToRepeatAnyGlyph(std::string_view params) {
  std::vector<int> numbers = Numbers(params);
  return numbers.size() >= 2 && numbers[0] == kXtermId &&
         numbers[1] >= kXtermPatchRepeatingAnyGlyph;
}

bool IsDigitOrSeparator(char c) { return (c >= '0' && c <= '9') || c == ';'; }

}  // namespace

IdentityReply ReadIdentityReply(std::string_view bytes) {
  IdentityReply reply;
  size_t at = 0;
  while (at < bytes.size() && !reply.complete) {
    // ESC [ then ">" or "?", digits and ";", then "c".
    char kind = at + 2 < bytes.size() ? bytes[at + 2] : '\0';
    if (bytes.compare(at, 2, "\x1b[") == 0 && (kind == '>' || kind == '?')) {
      size_t end = at + 3;
      while (end < bytes.size() && IsDigitOrSeparator(bytes[end])) ++end;
      if (end < bytes.size() && bytes[end] == 'c') {
        std::string_view params = bytes.substr(at + 3, end - at - 3);
        if (kind == '>') reply.repeatsAnyGlyph = KnownToRepeatAnyGlyph(params);
        reply.complete = kind == '?';
        at = end + 1;
        continue;
      }
    }
    reply.typed += bytes[at++];
  }
  reply.typed.append(bytes.substr(at));
  return reply;
}

bool MayAskTerminal(std::string_view term, bool insideTmux, bool insideScreen) {
  if (insideTmux || insideScreen) return false;
  return term.rfind("tmux", 0) != 0 && term.rfind("screen", 0) != 0;
}

}  // namespace vox
