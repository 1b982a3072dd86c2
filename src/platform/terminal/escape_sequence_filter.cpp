#include "platform/terminal/escape_sequence_filter.h"

#include <optional>

#include "platform/terminal/key_event.h"

namespace vox {

namespace {

bool IsEsc(const TerminalInput& input) { return !input.functionKey && input.code == ascii::kEsc; }

// What is left of an escape sequence after its "[" (parameters up to a final
// byte) or its "O" (one character). A function key inside it is kept; an Esc
// inside it ends it and is handed back, since it starts something new.
std::optional<TerminalInput> SkipSequenceRest(
    bool controlSequence, const std::function<bool(TerminalInput&)>& read,
    const std::function<void(const TerminalInput&)>& take) {
  constexpr wint_t kFinalFirst = 0x40, kFinalLast = 0x7E;
  TerminalInput input;
  while (read(input)) {
    if (IsEsc(input)) return input;
    if (input.functionKey) {
      take(input);
      return std::nullopt;
    }
    if (!controlSequence || (input.code >= kFinalFirst && input.code <= kFinalLast)) break;
  }
  return std::nullopt;
}

}  // namespace

void FilterEscapeSequences(const std::function<bool(TerminalInput&)>& read,
                           const std::function<void(const TerminalInput&)>& take) {
  TerminalInput input;
  bool have = read(input);
  while (have) {
    TerminalInput next;
    if (!IsEsc(input) || !read(next)) {
      take(input);
      have = read(input);
      continue;
    }
    if (!next.functionKey && (next.code == '[' || next.code == 'O')) {
      std::optional<TerminalInput> left = SkipSequenceRest(next.code == '[', read, take);
      have = left ? (input = *left, true) : read(input);
      continue;
    }
    take(input);
    // What followed the Esc is looked at afresh: another Esc may begin a
    // sequence of its own.
    input = next;
  }
}

}  // namespace vox
