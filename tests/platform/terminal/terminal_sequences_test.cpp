#include "platform/terminal/terminal_sequences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vterm.h>

#include <string>

#include "platform/terminal/curses_api.h"

namespace vox {
namespace {

// Where the cursor stands after bytes, on an 80 x 25 emulator.
VTermPos CursorAfter(const std::string& bytes) {
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 1);
  VTermState* state = vterm_obtain_state(vt);
  vterm_state_reset(state, 1);
  vterm_input_write(vt, bytes.data(), bytes.size());
  VTermPos pos{};
  vterm_state_get_cursorpos(state, &pos);
  vterm_free(vt);
  return pos;
}

// Every move lands where it was asked to on each description, whichever of
// its absolute and relative forms is the shortest.
TEST(TerminalSequences, EveryMoveLandsWhereItWasAsked) {
  struct Move {
    const char* what;
    int fromRow, fromCol, row, col;
  };
  const Move moves[] = {
      {"one step right", 3, 10, 3, 11},
      {"far right", 3, 10, 3, 40},
      {"a few back", 3, 40, 3, 37},
      {"to the row's start", 3, 40, 3, 0},
      {"near the row's start", 3, 40, 3, 2},
      {"the next row, two back", 3, 43, 4, 41},
      {"the next row's start", 3, 79, 4, 0},
      {"straight down", 3, 20, 4, 20},
      {"two rows down to the start", 3, 20, 5, 0},
      {"up and right", 5, 20, 2, 60},
      {"home", 10, 5, 0, 0},
      {"from nowhere known", -1, -1, 7, 7},
  };
  const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  for (const char* term : {"xterm-256color", "tmux-256color", "screen", "linux"}) {
    SCOPED_TRACE(term);
    int error = 0;
    ASSERT_EQ(setupterm(term, devNull, &error), OK) << "no description";
    const TerminalSequences sequences;
    for (const Move& m : moves) {
      SCOPED_TRACE(m.what);
      // The cursor put somewhere else first when its place is not known.
      const int startRow = m.fromRow >= 0 ? m.fromRow : 20;
      const int startCol = m.fromCol >= 0 ? m.fromCol : 30;
      const std::string start =
          "\x1b[" + std::to_string(startRow + 1) + ";" + std::to_string(startCol + 1) + "H";
      const VTermPos pos =
          CursorAfter(start + sequences.MoveTo(m.row, m.col, m.fromRow, m.fromCol));
      EXPECT_EQ(pos.row, m.row);
      EXPECT_EQ(pos.col, m.col);
    }
    del_curterm(cur_term);
  }
  ::close(devNull);
}

// A move from nowhere known is the description's own cursor address, made
// as curses' parameter machine makes it, byte for byte.
TEST(TerminalSequences, CursorAddressIsTheDescriptionsOwn) {
  const int places[][2] = {{0, 1}, {1, 0}, {9, 9}, {10, 99}, {24, 79}, {99, 0}, {150, 300}};
  const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  for (const char* term : {"xterm-256color", "tmux-256color", "screen", "linux", "vt100"}) {
    SCOPED_TRACE(term);
    int error = 0;
    ASSERT_EQ(setupterm(term, devNull, &error), OK) << "no description";
    const TerminalSequences sequences;
    char* cup = tigetstr("cup");
    ASSERT_NE(cup, nullptr);
    ASSERT_NE(cup, reinterpret_cast<char*>(-1));
    const std::string address = cup;
    for (const auto& [row, col] : places) {
      SCOPED_TRACE(std::to_string(row) + ", " + std::to_string(col));
      std::string expected = tiparm(address.c_str(), row, col);
      if (const size_t padding = expected.find("$<"); padding != std::string::npos)
        expected.erase(padding, expected.find('>', padding) - padding + 1);
      EXPECT_EQ(sequences.MoveTo(row, col, -1, -1), expected);
    }
    del_curterm(cur_term);
  }
  ::close(devNull);
}

}  // namespace
}  // namespace vox
