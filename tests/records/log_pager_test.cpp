#include "records/log_pager.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/colours.h"
#include "support/fake_devices.h"
#include "support/fake_waiter.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

std::string Lines(int count, int from = 1) {
  std::string text;
  for (int i = from; i < from + count; ++i) text += "Line " + std::to_string(i) + "\r\n";
  return text;
}

std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

class LogPager : public ::testing::Test {
 protected:
  // Shows the file with keys pressed one after another; false when the
  // pager still waits for a key after them.
  bool Show(const std::string& content, int keys) {
    dir.Write("vxtr.log", content);
    machine.screen.Clear(attr::kWhiteOnBlue);
    const int64_t now = machine.clock.NowMs();
    for (int i = 1; i <= keys; ++i) machine.keys.Press(KeyEvent::Plain('x'), now + 100 * i);
    try {
      EXPECT_EQ(PageCallLog(machine.devices, dir / "vxtr.log", attr::kWhiteOnBlue),
                PagerOutcome::Shown);
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }

  TempDir dir;
  FakeMachine machine;
};

TEST_F(LogPager, PausesAfterEveryTwentySecondLineAndAtAnUnconfirmedEnd) {
  struct Case {
    int lines;
    int keys;       // prompts answered
    int promptRow;  // where the last prompt stands at the end, 0 for none
  };
  const Case cases[] = {{0, 0, 0}, {22, 1, 0}, {23, 2, 24}, {44, 2, 0}};
  const std::string prompt = "Press any key to continue...";
  for (const Case& c : cases) {
    if (c.keys > 0) {
      EXPECT_FALSE(Show(Lines(c.lines), c.keys - 1)) << c.lines << " lines";
    }
    ASSERT_TRUE(Show(Lines(c.lines), c.keys)) << c.lines << " lines";
    EXPECT_EQ(machine.keys.Remaining(), 0u) << c.lines << " lines";
    for (int row = 1; row <= 25; ++row) {
      std::string text = machine.Row(row);
      if (row == c.promptRow) {
        EXPECT_EQ(text, Padded(prompt)) << c.lines << " lines";
      } else {
        EXPECT_EQ(text.find(prompt), std::string::npos) << c.lines << " lines, row " << row;
      }
    }
  }
}

TEST_F(LogPager, PrintsInTheWindowColourAndScrollsPageByPage) {
  ASSERT_TRUE(Show(Lines(23), 2));
  EXPECT_EQ(machine.Row(1), Padded("Line 1"));
  EXPECT_EQ(machine.Row(22), Padded("Line 22"));
  EXPECT_EQ(machine.Row(23), Padded("Line 23"));  // where the first prompt was
  EXPECT_EQ(machine.AttrAt(23, 1), attr::kWhiteOnBlue);

  // Later pages scroll: 45 lines end with lines 22 to 45 above the last
  // prompt.
  ASSERT_TRUE(Show(Lines(45), 3));
  EXPECT_EQ(machine.Row(1), Padded("Line 22"));
  EXPECT_EQ(machine.Row(23), Padded("Line 44"));
  EXPECT_EQ(machine.Row(24), Padded("Line 45"));
  EXPECT_EQ(machine.Row(25).substr(0, 28), "Press any key to continue...");
}

// Long lines wrap; each counts the rows it takes, and one that would push
// the page's first rows off the screen waits for the next page.
TEST_F(LogPager, LongLinesWrapAndCountTheirRows) {
  const std::string full(80, 'F');
  ASSERT_TRUE(Show(full + "\r\nafter\r\n", 1));
  EXPECT_EQ(machine.Row(1), full);  // exactly 80 characters take one row
  EXPECT_EQ(machine.Row(2), Padded("after"));

  const std::string wide(400, 'W');  // five rows
  ASSERT_TRUE(Show(Lines(20) + wide + "\r\n", 2));
  EXPECT_EQ(machine.Row(1), Padded("Line 2"));  // scrolled by one under the last prompt
  EXPECT_EQ(machine.Row(19), Padded("Line 20"));
  for (int row = 20; row <= 24; ++row) EXPECT_EQ(machine.Row(row), std::string(80, 'W'));
  EXPECT_EQ(machine.Row(25).substr(0, 28), "Press any key to continue...");
}

TEST_F(LogPager, KeysTypedBeforeAPromptDoNotAnswerIt) {
  dir.Write("vxtr.log", Lines(23));
  const int64_t now = machine.clock.NowMs();
  machine.keys.Press(KeyEvent::Plain('a'), now);  // typed ahead
  machine.keys.Press(KeyEvent::Click(3, 3), now + 100);
  machine.keys.Press(KeyEvent::Plain('b'), now + 200);
  EXPECT_THROW(PageCallLog(machine.devices, dir / "vxtr.log", attr::kWhiteOnBlue), ScriptEnded);
  EXPECT_EQ(machine.Row(23), Padded("Line 23"));  // "b" answered the first prompt only
}

TEST_F(LogPager, AFileThatCannotBeReadIsAFailure) {
  EXPECT_EQ(PageCallLog(machine.devices, dir / "missing.log", attr::kWhiteOnBlue),
            PagerOutcome::ReadFailed);
}

}  // namespace
}  // namespace vox::test
