#include "records/log_pager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/log_page.h"
#include "screen/colours.h"
#include "support/fake_devices.h"
#include "support/fake_waiter.h"
#include "support/padded.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

std::string Lines(int count, int from = 1) {
  std::string text;
  for (int i = from; i < from + count; ++i) text += "Line " + std::to_string(i) + "\r\n";
  return text;
}

class LogPager : public ::testing::Test {
 protected:
  // Shows the file with keys pressed one after another (plain ones, or
  // those given); false when the pager still waits for a key after them.
  bool Show(const std::string& content, int keys) {
    return Show(content, std::vector<KeyEvent>(static_cast<size_t>(keys), KeyEvent::Plain('x')));
  }
  bool Show(const std::string& content, const std::vector<KeyEvent>& keys) {
    dir.Write("vxtr.log", content);
    machine.screen.Clear(attr::kWhiteOnBlue);
    const int64_t now = machine.clock.NowMs();
    for (size_t i = 0; i < keys.size(); ++i)
      machine.keys.Press(keys[i], now + 100 * static_cast<int64_t>(i + 1));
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
  const std::string prompt(kContinuePrompt);
  for (const Case& c : cases) {
    if (c.keys > 0) {
      EXPECT_FALSE(Show(Lines(c.lines), c.keys - 1)) << c.lines << " lines";
    }
    ASSERT_TRUE(Show(Lines(c.lines), c.keys)) << c.lines << " lines";
    EXPECT_EQ(machine.keys.Remaining(), 0u) << c.lines << " lines";
    for (int row = 1; row <= 25; ++row) {
      std::string text = machine.Row(row);
      if (row == c.promptRow) {
        EXPECT_EQ(text, Padded(std::string(kPagerPrompt))) << c.lines << " lines";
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

const KeyEvent kEnd = KeyEvent::Extended(scan::kEnd);
const KeyEvent kHome = KeyEvent::Extended(scan::kHome);

TEST_F(LogPager, EscAndQLeaveAtAnyPrompt) {
  for (KeyEvent key : {KeyEvent::Plain(ascii::kEsc), KeyEvent::Plain('q'), KeyEvent::Plain('Q')}) {
    ASSERT_TRUE(Show(Lines(100), {key})) << key.code;
    EXPECT_EQ(machine.Row(22), Padded("Line 22"));
    EXPECT_EQ(machine.Row(23), Padded(std::string(kPagerPrompt)));
    ASSERT_TRUE(Show(Lines(100), {KeyEvent::Plain('x'), key})) << key.code;
    EXPECT_EQ(machine.Row(24), Padded("Line 44"));  // scrolled by a page
  }
}

// End shows the last lines that fill a page on a cleared screen, with the
// prompt under them; a key then leaves, Home starts again at the top.
TEST_F(LogPager, EndShowsTheLastPageAndHomeTheFirst) {
  ASSERT_TRUE(Show(Lines(1000), {kEnd, KeyEvent::Plain('x')}));
  EXPECT_EQ(machine.Row(1), Padded("Line 979"));
  EXPECT_EQ(machine.Row(22), Padded("Line 1000"));
  EXPECT_EQ(machine.Row(23), Padded(std::string(kPagerPrompt)));
  EXPECT_EQ(machine.Row(24), Padded(""));
  EXPECT_EQ(machine.AttrAt(1, 1), attr::kWhiteOnBlue);

  ASSERT_TRUE(
      Show(Lines(1000), {KeyEvent::Plain('x'), kEnd, kHome, kEnd, kHome, KeyEvent::Plain('q')}));
  EXPECT_EQ(machine.Row(1), Padded("Line 1"));
  EXPECT_EQ(machine.Row(22), Padded("Line 22"));
  EXPECT_EQ(machine.Row(23), Padded(std::string(kPagerPrompt)));

  // At the prompt of the end as well.
  ASSERT_TRUE(Show(
      Lines(30), {KeyEvent::Plain('x'), kHome, KeyEvent::Plain('x'), kEnd, KeyEvent::Plain('x')}));
  EXPECT_EQ(machine.Row(1), Padded("Line 9"));
  EXPECT_EQ(machine.Row(22), Padded("Line 30"));
}

// A hand-made last line longer than the bytes End reads from the end (its
// tabs move every row after them): End shows its last 22 rows as paging
// through wraps the line, the last of them as full as it is there.
TEST_F(LogPager, EndShowsALongLastLineInItsOwnRows) {
  auto longLine = [](size_t length) {
    std::string line = "a";
    while (line.size() < length)
      line += line.size() % 97 == 1 ? '\t' : static_cast<char>('c' + line.size() % 23);
    return line;
  };
  const struct {
    const char* name;
    std::string before, line, after;
  } cases[] = {
      {"the file's only line", "", longLine(kLastPageBytes + 37), "\r\n"},
      {"after other lines, unended", Lines(50), longLine(3 * kLastPageBytes + 5), ""},
      {"LF and an end-of-file mark", "x\n", longLine(kLastPageBytes + 300), "\n\x1A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string expanded = ExpandTabs(c.line);
    const size_t rows = (expanded.size() + kScreenCols - 1) / kScreenCols;
    ASSERT_TRUE(Show(c.before + c.line + c.after, {kEnd, KeyEvent::Plain('x')}));
    for (size_t row = 1; row <= 22; ++row) {
      const size_t lineRow = rows - 22 + row - 1;
      EXPECT_EQ(machine.Row(static_cast<int>(row)),
                Padded(expanded.substr(lineRow * kScreenCols, kScreenCols)))
          << "row " << row;
    }
    EXPECT_EQ(machine.Row(23), Padded(std::string(kPagerPrompt)));
  }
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

std::vector<std::string> LastPage(const std::string& bytes, bool wholeFile = true) {
  return LastPageLines(FileTail{bytes, wholeFile});
}

TEST(LastPageLines, AreTheLastLinesThatFillAPage) {
  using Texts = std::vector<std::string>;
  EXPECT_EQ(LastPage(""), Texts{});
  EXPECT_EQ(LastPage("\x1A"), Texts{});
  EXPECT_EQ(LastPage("\r\n"), Texts{""});
  EXPECT_EQ(LastPage("a\r\n\r\nb"), (Texts{"a", "", "b"}));
  EXPECT_EQ(LastPage("\na\n\n"), (Texts{"", "a", ""}));
  EXPECT_EQ(LastPage("a\r\nb\r\n\x1A"), (Texts{"a", "b"}));  // the end-of-file mark
  EXPECT_EQ(LastPage("a\rb\r\n"), Texts{"a\rb"});            // a CR inside a line stays
  EXPECT_EQ(LastPage("a\tb\n"), Texts{"a       b"});

  std::string tail = Lines(1000);
  Texts last = LastPage(tail.substr(tail.size() - kLastPageBytes), false);
  ASSERT_EQ(last.size(), 22u);
  EXPECT_EQ(last.front(), "Line 979");
  EXPECT_EQ(last.back(), "Line 1000");

  // Wrapped lines count their rows: 10 + 8 x 1 + 5 rows fill 23, so the
  // wide line at the top goes.
  const std::string wide(400, 'W'), wider(800, 'V');
  last = LastPage(wider + "\n" + Lines(8) + wide + "\n");
  ASSERT_EQ(last.size(), 9u);
  EXPECT_EQ(last.front(), "Line 1");
  // A last line longer than a page shows its last 22 rows, also when it
  // began before the tail.
  const std::string huge = std::string(80, 'a') + std::string(size_t{22} * 80, 'b');
  EXPECT_EQ(LastPage("x\n" + huge + "\r\n"), Texts{std::string(size_t{22} * 80, 'b')});
  last = LastPage(std::string(kLastPageBytes, 'c'), false);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(RowsOf(last[0]), 22);
}

}  // namespace
}  // namespace vox::test
