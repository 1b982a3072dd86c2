#pragma once
// Which entry the next call goes to: the next marked entry after the one last
// served (wrapping to the start), or the selected entry when none is marked.

#include <vector>

#include "shell/program.h"

namespace vox {

// Sets the served mark, the selection index and the entry being called.
// Returns true when a marked entry was chosen.
bool DialQueue(ProgramState& state, MainScreenState& main);

// The 1-based position of the first mark after position after, 0 if none.
int NextMark(const std::vector<bool>& marks, int after);

}  // namespace vox
