#include "records/call_notes.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/screen_kit.h"
#include "support/fake_devices.h"
#include "support/keys.h"

namespace vox {
namespace {

class CallNotesTest : public ::testing::Test {
 protected:
  void Type(const std::string& text) {
    for (char c : text) machine.keys.Press(KeyEvent::Plain(static_cast<uint8_t>(c)));
  }
  void Edit() { EditNotes(kit, kTimerNotesTitle, call, cursorLine); }

  test::FakeMachine machine;
  ScreenKit kit{machine.devices};
  CallRecord call;
  int cursorLine = 0;
};

// The first opening empties the lines; the window is put back over the
// screen as it was; a second opening shows the text with the cursor on the
// line where it was left, whether F1 or Esc closed it.
TEST_F(CallNotesTest, LinesAndCursorLineLastTheCall) {
  call.noteLines[4] = "left from another call";
  machine.screen.PutText(12, 10, "under the notes", 30);
  const TextScreen::Snapshot before = machine.screen.Save();
  Type("Ask for Tom.");
  machine.keys.Press(test::key::F(1));
  Edit();
  EXPECT_EQ(call.noteLines[0], "Ask for Tom.");
  EXPECT_EQ(call.noteLines[4], "");
  EXPECT_EQ(cursorLine, 1);
  TextScreen::Snapshot after = machine.screen.Save();
  EXPECT_EQ(after.cells, before.cells);

  machine.keys.Press(test::key::kEsc);
  Edit();
  EXPECT_EQ(call.noteLines[0], "Ask for Tom.");
  EXPECT_EQ(cursorLine, 1);

  Type("x");  // the cursor comes after the text, and typing adds to it
  machine.keys.Press(test::key::F(1));
  Edit();
  EXPECT_EQ(call.noteLines[0], "Ask for Tom.x");
}

// Typing that fills a line goes on to the next one; the last line keeps it.
TEST_F(CallNotesTest, AFullLineMovesTheCursorOnExceptOnTheLast) {
  cursorLine = 5;
  Type(std::string(76, 'a') + "b");
  machine.keys.Press(test::key::F(1));
  Edit();
  EXPECT_EQ(call.noteLines[4], std::string(76, 'a'));
  EXPECT_EQ(call.noteLines[5], "b");
  EXPECT_EQ(cursorLine, 6);

  cursorLine = 21;
  Type(std::string(77, 'c'));
  machine.keys.Press(test::key::F(1));
  Edit();
  EXPECT_EQ(call.noteLines[20], std::string(76, 'c'));
  EXPECT_EQ(cursorLine, 21);
}

// Keeps the screen as it was when the program first slept.
class FirstSleep : public test::TimedSource {
 public:
  explicit FirstSleep(const TextScreen& screen) : screen_(screen) {}
  std::optional<int64_t> NextEventMs() override {
    if (!seen) seen = screen_.Save();
    return std::nullopt;
  }
  std::optional<TextScreen::Snapshot> seen;

 private:
  const TextScreen& screen_;
};

TEST_F(CallNotesTest, TheWindowFillsTheScreenWithItsTitleAndLines) {
  FirstSleep sleep(machine.screen);
  machine.waiter.AddSource(&sleep);
  machine.keys.Press(test::key::F(1), machine.clock.StartMs() + 1000);
  call.noteLines[2] = "third";
  cursorLine = 3;
  Edit();
  machine.waiter.RemoveSource(&sleep);
  ASSERT_TRUE(sleep.seen);
  TextScreen shown;
  shown.Restore(*sleep.seen);
  const std::string title = "Type your comments and notes below.  Press F1 to go back.";
  EXPECT_EQ(shown.RowText(2).find(title), 2 + (76 - title.size()) / 2);  // centred
  EXPECT_EQ(shown.At(1, 2).ch, 0xC9);  // the double border from column 2
  EXPECT_EQ(shown.At(25, 79).ch, 0xBC);
  EXPECT_EQ(shown.RowText(6).substr(2, 5), "third");
  for (int row = 4; row <= 24; ++row) EXPECT_EQ(shown.At(row, 3).attr, attr::kBlackOnGrey) << row;
  EXPECT_EQ(shown.At(4, 79).attr, attr::kWhiteOnBlue);
  EXPECT_EQ(shown.Cursor().row, 6);
  EXPECT_EQ(shown.Cursor().col, 8);  // after the text of the line it was left on
}

}  // namespace
}  // namespace vox
