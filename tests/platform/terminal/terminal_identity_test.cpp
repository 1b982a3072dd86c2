#include "platform/terminal/terminal_identity.h"

#include <gtest/gtest.h>

namespace vox {
namespace {

TEST(TerminalIdentity, OnlyAnXtermAnswerCountsAndTypedKeysAreKept) {
  struct Case {
    const char* what;
    std::string bytes;
    bool complete, repeatsAnyGlyph;
    std::string typed;
  };
  const Case cases[] = {
      {"xterm", "\x1b[>41;388;0c\x1b[?64;1;2;6;9;15;18;21;22c", true, true, ""},
      {"an old xterm", "\x1b[>41;279;0c\x1b[?1;2c", true, false, ""},
      {"tmux", "\x1b[>84;0;0c\x1b[?1;2;4c", true, false, ""},
      {"screen", "\x1b[>83;40903;0c\x1b[?1;2c", true, false, ""},
      {"libvterm", "\x1b[>0;100;0c\x1b[?1;2c", true, false, ""},
      {"no secondary answer", "\x1b[?6c", true, false, ""},
      {"keys around the answers", "a\x1b[>41;388;0cb\x1b[?1;2cc", true, true, "abc"},
      {"half an answer so far", "\x1b[>41;388;0c\x1b[?1;", false, true, "\x1b[?1;"},
      {"nothing yet", "", false, false, ""},
      {"an arrow key", "\x1b[A", false, false, "\x1b[A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IdentityReply reply = ReadIdentityReply(c.bytes);
    EXPECT_EQ(reply.complete, c.complete);
    EXPECT_EQ(reply.repeatsAnyGlyph, c.repeatsAnyGlyph);
    EXPECT_EQ(reply.typed, c.typed);
  }
}

TEST(TerminalIdentity, NeverAskedInsideTmuxOrScreen) {
  EXPECT_TRUE(MayAskTerminal("xterm-256color", false, false));
  EXPECT_FALSE(MayAskTerminal("xterm-256color", true, false));
  EXPECT_FALSE(MayAskTerminal("xterm-256color", false, true));
  EXPECT_FALSE(MayAskTerminal("tmux-256color", false, false));
  EXPECT_FALSE(MayAskTerminal("screen.xterm-256color", false, false));
}

}  // namespace
}  // namespace vox
