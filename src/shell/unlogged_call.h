#pragma once
// A call record the log would not take is never dropped without a word:
// it is kept beside the log, or shown for the user to copy.

#include <string>

#include "shell/program.h"

namespace vox {

// Keeps the current call's record in the log's recovery file and says so on
// row 25, with the reason the log did not take it; when even that file
// cannot be written, shows the record's text on the screen to be copied.
// Either way it waits for a key.
void TellOfUnloggedCall(Program& program, const std::string& reason);

}  // namespace vox
