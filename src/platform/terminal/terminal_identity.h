#pragma once
// What the terminal says it is, asked once at start: whether it is known to
// repeat any glyph with the description's repeat sequence, not only a
// single byte. The answer decides nothing else and is not kept across runs.
// Pure logic apart from the environment check, so it can be tested without
// a terminal.

#include <string>
#include <string_view>

namespace vox {

// The secondary device attributes query, which names the terminal, then the
// primary one, which every terminal answers: its answer ends the reply.
// Both answers are control sequences, so one that comes too late is dropped
// by the keyboard like an unknown key.
inline constexpr std::string_view kIdentityQuery = "\x1b[>c\x1b[c";

struct IdentityReply {
  bool complete = false;         // the primary answer came
  bool repeatsAnyGlyph = false;  // the secondary answer names such a terminal
  std::string typed;             // every other byte: keys typed meanwhile
};

// Reads the bytes that came back so far.
IdentityReply ReadIdentityReply(std::string_view bytes);

// Whether the terminal may be asked. Inside tmux or screen (by TERM, or by
// the TMUX and STY variables they set) never: the multiplexer answers for
// itself, and what reaches the outer terminal is not known.
bool MayAskTerminal(std::string_view term, bool insideTmux, bool insideScreen);

}  // namespace vox
