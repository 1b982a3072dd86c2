/*
 * Steps round the marked entries, with servedMark keeping the place between calls.
 */
#include "shell/dial_queue.h"

namespace vox {

int NextMark(const std::vector<bool>& marks, int after) {
  // Indexes count from 0, positions from 1: after 2 starts at marks[2], position 3.
  for (size_t i = after < 0 ? 0 : static_cast<size_t>(after); i < marks.size(); ++i)
    if (marks[i]) return static_cast<int>(i) + 1;
  return 0;
}

bool DialQueue(ProgramState& state, MainScreenState& main) {
  int found = NextMark(state.marks, main.servedMark);
  // A sole marked entry, already served, is found again here.
  if (found == 0 && main.servedMark != 0) found = NextMark(state.marks, 0);
  main.servedMark = 0;
  if (found == 0) {
    main.entryBeingCalled = main.selectionIndex;
    return false;
  }
  main.servedMark = found;
  main.selectionIndex = found;
  main.entryBeingCalled = found;
  return true;
}

}  // namespace vox
