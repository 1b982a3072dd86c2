/*
 * Checks the filter that takes a terminal's answers to an identity question out of the typed
 * input. Bytes go in through Feed with the time they came, and what is no answer comes out in
 * order. Expire, called at the time WakeMs names, lets go of bytes held back for an answer that
 * did not go on. Time is a plain number given by the test, so nothing here sleeps.
 */
#include "platform/terminal/terminal_identity.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace vox {
namespace {

// Bytes as the terminal sends them, in bursts at given times after the
// question; between bursts the keyboard has nothing more to read.
struct Burst {
  int64_t atMs;
  std::string bytes;
};

struct Outcome {
  std::string keys;  // what reaches the key decoding, in order
  bool repeatsAnyGlyph = false;
  bool answered = false;
};

// Plays the bursts into a fresh filter, with the question put at time 0. Bursts must be listed in
// rising time, since the clock only moves forward.
Outcome Answer(const std::vector<Burst>& bursts, bool asked = true) {
  IdentityAnswers answers(asked ? std::optional<int64_t>(0) : std::nullopt);
  std::deque<TerminalInput> out;
  // Serves the wake times up to nowMs in turn, each at its own time rather than at nowMs. If
  // Expire left the wake time as it was, the loop would not end.
  auto expireUpTo = [&](int64_t nowMs) {
    while (answers.WakeMs() && *answers.WakeMs() <= nowMs) answers.Expire(*answers.WakeMs(), out);
  };
  for (const Burst& burst : bursts) {
    // Deadlines that passed before this burst run out first, so bytes held too long are already
    // keys when the new ones arrive.
    expireUpTo(burst.atMs);
    for (unsigned char c : burst.bytes) answers.Feed({false, c}, burst.atMs, out);
    // The burst is read out: an Esc that no answer can claim any more is let go now.
    answers.Expire(burst.atMs, out);
  }
  // Far past the last burst, so bytes still held come out and count as keys.
  expireUpTo(1'000'000);
  Outcome outcome;
  for (const TerminalInput& input : out) outcome.keys += static_cast<char>(input.code);
  outcome.repeatsAnyGlyph = answers.RepeatsAnyGlyph();
  outcome.answered = answers.Answered();
  return outcome;
}

// Two replies run together: the secondary device attributes, marked by >, then the primary ones,
// marked by ?. The first reply's second number decides here: 388 means any glyph is repeated, 279
// in the old xterm's case does not.
constexpr const char* kXterm = "\x1b[>41;388;0c\x1b[?64;1;2;6;9;15;18;21;22c";

TEST(TerminalIdentity, TheAnswerIsTakenOutWholeHoweverItComes) {
  struct Case {
    const char* what;
    std::vector<Burst> bursts;
    std::string keys;
    bool repeatsAnyGlyph, answered;
  };
  // The primary reply alone counts as answered, as in "\x1b[?6c". A cursor report on row 1 must
  // pass through as keys, because xterm sends the same bytes, "\x1b[1;3R", for Alt with F3.
  const Case cases[] = {
      {"xterm at once", {{0, kXterm}}, "", true, true},
      {"an old xterm", {{0, "\x1b[>41;279;0c\x1b[?1;2c"}}, "", false, true},
      {"tmux", {{0, "\x1b[>84;0;0c\x1b[?1;2;4c"}}, "", false, true},
      {"screen", {{0, "\x1b[>83;40903;0c\x1b[?1;2c"}}, "", false, true},
      {"libvterm", {{0, "\x1b[>0;100;0c\x1b[?1;2c"}}, "", false, true},
      {"no secondary answer", {{0, "\x1b[?6c"}}, "", false, true},
      // The cursor after the probe's glyph and its repeat: at the third
      // column where the terminal put the glyph down twice.
      {"libvterm, the glyph repeated", {{0, "\x1b[2;3R\x1b[>0;100;0c\x1b[?1;2c"}}, "", true, true},
      {"the repeat left out", {{0, "\x1b[2;2R\x1b[>0;100;0c\x1b[?1;2c"}}, "", false, true},
      {"the position split", {{0, "\x1b[2"}, {300, ";3R\x1b[?1;2c"}}, "", true, true},
      {"a position on another row", {{0, "\x1b[1;3R"}}, "\x1b[1;3R", false, false},
      {"late, a second after", {{1000, kXterm}}, "", true, true},
      {"split after its Esc", {{300, "\x1b"}, {600, "[>41;388;0c\x1b[?1;2c"}}, "", true, true},
      {"split in its numbers",
       {{10, "\x1b[>41;3"}, {400, "88;0c\x1b[?1"}, {800, ";2c"}},
       "",
       true,
       true},
      {"twice", {{0, kXterm}, {50, kXterm}}, "", true, true},
      {"keys in the same read", {{0, std::string("G") + kXterm + "h"}}, "Gh", true, true},
      {"keys around a split answer",
       {{0, "a\x1b[>41;388"}, {200, ";0cb\x1b[?1;2cc"}},
       "abc",
       true,
       true},
      {"never", {{0, "x"}}, "x", false, false},
      {"an arrow key", {{0, "\x1b[A"}}, "\x1b[A", false, false},
      {"Esc then a letter", {{0, "\x1b"}, {100, "q"}}, "\x1bq", false, false},
      {"Esc typed, nothing after it", {{0, "\x1b"}}, "\x1b", false, false},
      {"Esc twice", {{0, "\x1b\x1b"}}, "\x1b\x1b", false, false},
      {"no answer is that long",
       {{0, "\x1b[>" + std::string(100, '1') + "c"}},
       "\x1b[>" + std::string(100, '1') + "c",
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome outcome = Answer(c.bursts);
    EXPECT_EQ(outcome.keys, c.keys);
    EXPECT_EQ(outcome.repeatsAnyGlyph, c.repeatsAnyGlyph);
    EXPECT_EQ(outcome.answered, c.answered);
  }
}

// A lone Esc waits for the rest of an answer only while one is due; after
// that, or when nothing was asked, it is a key as soon as nothing follows.
TEST(TerminalIdentity, ALoneEscIsHeldOnlyWhileTheAnswerIsDue) {
  struct Case {
    const char* what;
    std::optional<int64_t> askedAtMs;
    int64_t escAtMs;
    // Empty where the Esc must come out at once.
    std::optional<int64_t> releasedAtMs;
  };
  // The wait runs from the Esc, not from the question. The due time itself is already too late: an
  // Esc at exactly kAnswerDueMs is not held.
  const Case cases[] = {
      {"while due", 0, 100, 100 + IdentityAnswers::kSplitAnswerMs},
      {"after the answer was due", 0, IdentityAnswers::kAnswerDueMs, std::nullopt},
      {"nothing asked", std::nullopt, 100, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IdentityAnswers answers(c.askedAtMs);
    std::deque<TerminalInput> out;
    answers.Feed({false, 0x1b}, c.escAtMs, out);
    answers.Expire(c.escAtMs, out);
    if (!c.releasedAtMs) {
      EXPECT_EQ(out.size(), 1u);
      EXPECT_FALSE(answers.WakeMs());
      continue;
    }
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(answers.WakeMs(), c.releasedAtMs);
    // One millisecond early the Esc is still held; at the deadline itself it is released.
    answers.Expire(*c.releasedAtMs - 1, out);
    EXPECT_TRUE(out.empty());
    answers.Expire(*c.releasedAtMs, out);
    EXPECT_EQ(out.size(), 1u);
  }
}

// Either flag alone is enough to forbid the question, and so is the terminal's name:
// screen.xterm-256color is refused although it names xterm too.
TEST(TerminalIdentity, NeverAskedInsideTmuxOrScreen) {
  EXPECT_TRUE(MayAskTerminal("xterm-256color", false, false));
  EXPECT_FALSE(MayAskTerminal("xterm-256color", true, false));
  EXPECT_FALSE(MayAskTerminal("xterm-256color", false, true));
  EXPECT_FALSE(MayAskTerminal("tmux-256color", false, false));
  EXPECT_FALSE(MayAskTerminal("screen.xterm-256color", false, false));
}

}  // namespace
}  // namespace vox
