#pragma once
// The F5 search: the first entry in list order whose name begins with the
// typed letters, without regard to the case of A to Z.

#include <string>

#include "phonelist/phone_list.h"
#include "shell/program.h"

namespace vox {

// Asks for the letters in the current window (the prompt on its ninth row,
// the input at screen row 21) and moves the highlighted entry to the first
// match. Sets the cancel flag when nothing was typed or nothing was found
// (the latter also beeps).
void NarrowSearch(Program& program);

// The 1-based position of the first entry whose name begins with key without
// regard to the case of A to Z (blanks in key count); 0 when none does.
int FindByPrefix(const PhoneList& list, const std::string& key);

}  // namespace vox
