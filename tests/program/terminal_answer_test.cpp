// The built program on terminals that answer its question of what they are
// late, split, twice or never: the first screen never waits for the answer,
// the answer is never read as keys, no key typed with it is lost, and an
// answer that says xterm (or that the terminal repeated a glyph) switches the
// repeats of glyphs on whenever it comes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/pty_terminal.h"
#include "support/settings_file_bytes.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

constexpr const char* kF1 = "\x1bOP";
constexpr const char* kXtermAnswer = "\x1b[>41;388;0c\x1b[?64;1;2;6;9;15;18;21;22c";
constexpr const char* kUnknownAnswer = "\x1b[>0;100;0c\x1b[?1;2c";
// The cursor's position after the probe's glyph and its repeat, put down twice.
constexpr const char* kRepeatedProbe = "\x1b[2;3R";

// Three entries: a "c" read from an answer would jump to Charlie.
std::string ListFile() {
  auto padded = [](std::string text, size_t width) {
    return text.append(width - text.size(), ' ');
  };
  std::string bytes;
  for (const char* name : {"Alpha", "Charlie", "Golf"}) {
    bytes += padded(name, 36) + " 0\r\n";
    bytes += padded(std::string("Note of ") + name, 60) + "\r\n";
    bytes += padded("555-0100", 60) + "\r\n";
  }
  return bytes;
}

// What the terminal sends after the first screen is up, part by part, with
// a pause before each.
struct Part {
  int pauseMs;
  std::string bytes;
};

TEST(TerminalAnswer, TheFirstScreenNeverWaitsAndTheAnswerIsNeverAKey) {
  struct Case {
    const char* what;
    std::vector<Part> parts;
    bool repeats;  // later screens repeat box glyphs
  };
  const Case cases[] = {
      {"late, with a key in the same read", {{300, std::string(kXtermAnswer) + "G"}}, true},
      {"late and split after its Esc",
       {{300, "\x1b"}, {200, "[>41;388;0c\x1b[?64;1c"}, {0, "G"}},
       true},
      {"split in its numbers", {{0, "\x1b[>41;3"}, {150, "88;0c\x1b[?6"}, {150, "4;1cG"}}, true},
      {"twice", {{100, kXtermAnswer}, {100, std::string(kXtermAnswer) + "G"}}, true},
      {"an unknown terminal, late", {{300, std::string(kUnknownAnswer) + "G"}}, false},
      {"an unknown terminal that repeated the glyph, late",
       {{300, std::string(kRepeatedProbe) + kUnknownAnswer + "G"}},
       true},
      {"never", {{0, "G"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("vxtr.cnf", SettingsFileBytes());
    dir.Write("vxtr.lst", ListFile());
    PtyTerminal terminal;
    terminal.ScriptIdentityAnswers();
    const std::string workDir = dir.path().string();
    terminal.Start({{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}},
                   [workDir](int) {
                     if (::chdir(workDir.c_str()) != 0) return 126;
                     ::execl(VOXTREL_BINARY, "voxtrel", static_cast<char*>(nullptr));
                     return 127;
                   });
    // Drawn with no answer at all.
    ASSERT_TRUE(terminal.PumpUntil([&] {
      return terminal.TextAt({18, 57}, 12) == "Version 3.00";
    }));
    EXPECT_EQ(terminal.IdentityQueries(), 1);
    for (const Part& part : c.parts) {
      terminal.PumpFor(part.pauseMs);
      terminal.Send(part.bytes);
    }
    // The G moved the bar; nothing of the answer did, nor ended the run.
    ASSERT_TRUE(terminal.PumpUntil([&] {
      return terminal.TextAt({25, 1}, 80).find("Note of Golf") != std::string::npos;
    })) << terminal.TextAt({25, 1}, 80);
    terminal.PumpFor(100);
    EXPECT_NE(terminal.TextAt({25, 1}, 80).find("Note of Golf"), std::string::npos);
    EXPECT_FALSE(terminal.WaitForEnd(0));

    const size_t before = terminal.BytesShown();
    terminal.Send(kF1);
    ASSERT_TRUE(terminal.PumpUntil([&] {
      return terminal.TextAt({10, 1}, 80).find("ENTER=pick") != std::string::npos;
    }));
    terminal.PumpFor(50);
    const bool repeated = std::regex_search(terminal.OutputFrom(before),
                                            std::regex("[\u2500-\u257f\u2591]\x1b\\[[0-9]+b"));
    EXPECT_EQ(repeated, c.repeats);
    terminal.Send("\x1b");
    ASSERT_TRUE(terminal.PumpUntil([&] {
      return terminal.TextAt({10, 1}, 80).find("ENTER=pick") == std::string::npos;
    }));
    terminal.Send("\x1b");
    auto end = terminal.WaitForEnd();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->code, 0);
  }
}

}  // namespace
}  // namespace vox::test
