#pragma once
// The F5 search: the first entry in list order whose name begins with the
// typed letters, without regard to the case of A to Z.

#include <optional>
#include <string>

#include "phonelist/phone_list.h"
#include "screen/screen_kit.h"

namespace vox {

// Asks for the letters in the current window (the prompt on its ninth row,
// the input at screen row 21), starting from lastSearch and leaving the typed
// text there. The 1-based position of the first match; nothing when nothing
// was typed or nothing was found (the latter also beeps).
std::optional<int> NarrowSearch(ScreenKit& kit, const PhoneList& list, std::string& lastSearch);

// The 1-based position of the first entry whose name begins with key without
// regard to the case of A to Z (blanks in key count); 0 when none does.
int FindByPrefix(const PhoneList& list, const std::string& key);

}  // namespace vox
