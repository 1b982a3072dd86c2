#include "shell/dial_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vox {
namespace {

std::vector<bool> MarksAt(int count, std::initializer_list<int> positions) {
  std::vector<bool> marks(static_cast<size_t>(count), false);
  for (int p : positions) marks[static_cast<size_t>(p - 1)] = true;
  return marks;
}

TEST(DialQueue, WithoutMarksCallsTheSelectedEntry) {
  ProgramState state;
  MainScreenState main;
  main.selectionIndex = 4;
  main.servedMark = 2;
  EXPECT_FALSE(DialQueue(state, main));
  EXPECT_EQ(main.entryBeingCalled, 4);
  EXPECT_EQ(main.servedMark, 0);
  EXPECT_EQ(main.selectionIndex, 4);
}

// Entries 3 and 7 marked, the bar on entry 1: 3 first, then 7, then round to
// 3 again while the marks stay (a busy line keeps its mark).
TEST(DialQueue, ServesTheMarksInOrderAndWraps) {
  ProgramState state;
  state.marks = MarksAt(10, {3, 7});
  MainScreenState main;
  main.selectionIndex = 1;
  main.highlighted = 1;
  const int expected[] = {3, 7, 3, 7};
  for (int entry : expected) {
    EXPECT_TRUE(DialQueue(state, main));
    EXPECT_EQ(main.entryBeingCalled, entry);
    EXPECT_EQ(main.servedMark, entry);
    EXPECT_EQ(main.selectionIndex, entry);
  }
  EXPECT_EQ(main.highlighted, 1);  // the bar stays
}

// The call log blanks the served mark and asks again: 3, then 7, then none.
TEST(DialQueue, LoggedCallsUseUpTheMarks) {
  ProgramState state;
  state.marks = MarksAt(10, {3, 7});
  MainScreenState main;
  main.selectionIndex = 1;
  ASSERT_TRUE(DialQueue(state, main));
  EXPECT_EQ(main.entryBeingCalled, 3);
  state.marks[2] = false;
  ASSERT_TRUE(DialQueue(state, main));
  EXPECT_EQ(main.entryBeingCalled, 7);
  state.marks[6] = false;
  EXPECT_FALSE(DialQueue(state, main));
  EXPECT_EQ(main.servedMark, 0);
  EXPECT_EQ(main.entryBeingCalled, 7);  // the selection index the last mark left
}

TEST(DialQueue, StartsAfterTheServedMark) {
  ProgramState state;
  state.marks = MarksAt(10, {2, 5, 9});
  MainScreenState main;
  main.servedMark = 5;
  ASSERT_TRUE(DialQueue(state, main));
  EXPECT_EQ(main.entryBeingCalled, 9);
  main.servedMark = 10;  // beyond every mark: round to the first
  ASSERT_TRUE(DialQueue(state, main));
  EXPECT_EQ(main.entryBeingCalled, 2);
}

}  // namespace
}  // namespace vox
