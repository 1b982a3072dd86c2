#include "platform/terminal/terminal_identity.h"

#include <vector>

#include "platform/terminal/key_event.h"

namespace vox {

namespace {

// xterm answers "ESC [ > 41 ; patch ; 0 c" (a VT420, its own patch number);
// it repeats any glyph, wide or not, since long before this patch.
constexpr int kXtermId = 41;
constexpr int kXtermPatchRepeatingAnyGlyph = 280;
// No answer is longer: a longer run of digits is no answer, and not held.
constexpr size_t kLongestAnswer = 64;

std::vector<int> Numbers(const std::deque<TerminalInput>& params, size_t from) {
  std::vector<int> numbers{0};
  for (size_t i = from; i < params.size(); ++i) {
    const wint_t c = params[i].code;
    if (c == ';') {
      numbers.push_back(0);
    } else if (numbers.back() < 100000) {
      numbers.back() = numbers.back() * 10 + static_cast<int>(c - '0');
    }
  }
  return numbers;
}

bool IsPlain(const TerminalInput& input, wint_t c) { return !input.functionKey && input.code == c; }

bool IsParameter(const TerminalInput& input) {
  return !input.functionKey && ((input.code >= '0' && input.code <= '9') || input.code == ';');
}

}  // namespace

IdentityAnswers::IdentityAnswers(std::optional<int64_t> askedAtMs) : askedAtMs_(askedAtMs) {}

bool IdentityAnswers::Awaiting(int64_t nowMs) const {
  return askedAtMs_ && !answered_ && nowMs - *askedAtMs_ < kAnswerDueMs;
}

// ESC "[" then ">" or "?", then digits and ";".
bool IdentityAnswers::Continues(const TerminalInput& input) const {
  switch (held_.size()) {
    case 0: return IsPlain(input, ascii::kEsc);
    case 1: return IsPlain(input, '[');
    case 2:
      return IsPlain(input, '>') || IsPlain(input, '?') ||
             (IsParameter(input) && input.code != ';');
    default: return held_.size() < kLongestAnswer && IsParameter(input);
  }
}

// "ESC [ row ; col R" for the probe's row; any other position is not the
// answer to this program's question.
bool IdentityAnswers::CompletesPosition(const TerminalInput& input) const {
  if (held_.size() < 3 || held_[2].code == '>' || held_[2].code == '?' || !IsPlain(input, 'R'))
    return false;
  const std::vector<int> numbers = Numbers(held_, 2);
  return numbers.size() == 2 && numbers[0] == kRepeatProbeRow + 1;
}

void IdentityAnswers::Complete() {
  if (held_[2].code != '>' && held_[2].code != '?') {
    // The glyph and its repeat took two columns: the cursor is at the third.
    repeatsAnyGlyph_ = repeatsAnyGlyph_ || Numbers(held_, 2)[1] == 3;
    held_.clear();
    return;
  }
  if (held_[2].code == '>') {
    std::vector<int> numbers = Numbers(held_, 3);
    repeatsAnyGlyph_ = repeatsAnyGlyph_ || (numbers.size() >= 2 && numbers[0] == kXtermId &&
                                            numbers[1] >= kXtermPatchRepeatingAnyGlyph);
  } else {
    answered_ = true;  // the primary answer comes last
  }
  held_.clear();
}

void IdentityAnswers::Release(std::deque<TerminalInput>& out) {
  out.insert(out.end(), held_.begin(), held_.end());
  held_.clear();
}

void IdentityAnswers::Feed(const TerminalInput& input, int64_t nowMs,
                           std::deque<TerminalInput>& out) {
  const bool identityEnds =
      held_.size() >= 3 && IsPlain(input, 'c') && (held_[2].code == '>' || held_[2].code == '?');
  if (identityEnds || CompletesPosition(input)) return Complete();
  if (!Continues(input)) {
    const bool startsAgain = IsPlain(input, ascii::kEsc);
    Release(out);
    if (!startsAgain) {
      out.push_back(input);
      return;
    }
  }
  if (held_.empty()) {
    // While the answer is due, its start may be cut off from the rest.
    holdUntilMs_ = Awaiting(nowMs) ? nowMs + kSplitAnswerMs : nowMs;
  }
  held_.push_back(input);
}

void IdentityAnswers::Expire(int64_t nowMs, std::deque<TerminalInput>& out) {
  if (!held_.empty() && nowMs >= holdUntilMs_) Release(out);
}

std::optional<int64_t> IdentityAnswers::WakeMs() const {
  if (held_.empty()) return std::nullopt;
  return holdUntilMs_;
}

bool MayAskTerminal(std::string_view term, bool insideTmux, bool insideScreen) {
  if (insideTmux || insideScreen) return false;
  return term.rfind("tmux", 0) != 0 && term.rfind("screen", 0) != 0;
}

}  // namespace vox
