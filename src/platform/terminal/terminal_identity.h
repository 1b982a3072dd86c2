#pragma once
// What the terminal says it is: whether it is known to repeat any glyph with
// the description's repeat sequence, not only a single byte, by its name or
// because it did: a glyph of several bytes and a repeat of it go out before
// the question, and the cursor's position, asked for after them, shows
// whether the terminal put the glyph down twice. The question
// goes out at start and nothing waits for it: the first screen is drawn at
// once without repeats, and the answer, whenever it comes and however the
// terminal's bytes are split, is taken out of the keyboard's input, so it is
// never read as keys and no key typed around it is lost. Pure logic apart
// from the environment check, so it can be tested without a terminal.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/escape_sequence_filter.h"

namespace vox {

// The secondary device attributes query, which names the terminal, then the
// primary one, which every terminal answers: its answer ends the reply.
inline constexpr std::string_view kIdentityQuery = "\x1b[>c\x1b[c";
// The cursor position report's question, asked after a glyph of several
// bytes and its repeat by one were written from the start of the row
// kRepeatProbeRow (0-based; no key's sequence names that row), before the
// identity query.
inline constexpr std::string_view kPositionQuery = "\x1b[6n";
inline constexpr int kRepeatProbeRow = 1;

// Reads the answers out of the terminal's input. Only the start of an
// answer is held back (an Esc, "[", ">", "?" or a digit, digits and ";"): while the
// terminal has been asked and has not answered yet for a short while, and
// otherwise to the end of what has come in one burst.
class IdentityAnswers {
 public:
  // askedAtMs: when the question went out; nullopt: the terminal was not
  // asked (answers are still taken out of the input).
  explicit IdentityAnswers(std::optional<int64_t> askedAtMs);

  // One input; whatever is no part of an answer goes to out, in order.
  void Feed(const TerminalInput& input, int64_t nowMs, std::deque<TerminalInput>& out);
  // No more input for now: the held start of what was no answer after all,
  // when its time is up, goes to out.
  void Expire(int64_t nowMs, std::deque<TerminalInput>& out);
  // When Expire next has something to give back; nullopt: nothing held.
  std::optional<int64_t> WakeMs() const;

  // The terminal said it is one that repeats any glyph, or did it.
  bool RepeatsAnyGlyph() const { return repeatsAnyGlyph_; }
  bool Answered() const { return answered_; }

  // How long the start of a split answer is waited for while the answer is
  // due, and how long after the question the answer is due.
  static constexpr int64_t kSplitAnswerMs = 500;
  static constexpr int64_t kAnswerDueMs = 5000;

 private:
  bool Awaiting(int64_t nowMs) const;
  bool Continues(const TerminalInput& input) const;
  void Complete();
  bool CompletesPosition(const TerminalInput& input) const;
  void Release(std::deque<TerminalInput>& out);

  std::optional<int64_t> askedAtMs_;
  bool answered_ = false;
  bool repeatsAnyGlyph_ = false;
  std::deque<TerminalInput> held_;
  int64_t holdUntilMs_ = 0;
};

// Whether the terminal may be asked. Inside tmux or screen (by TERM, or by
// the TMUX and STY variables they set) never: the multiplexer answers for
// itself, and what reaches the outer terminal is not known.
bool MayAskTerminal(std::string_view term, bool insideTmux, bool insideScreen);

}  // namespace vox
