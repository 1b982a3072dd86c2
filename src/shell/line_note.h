#pragma once
// What a line does while it opens ("Powering up the modem..."), told on
// row 25 at once: opening a telephony service's line may take seconds.

#include <string>

#include "screen/screen_kit.h"

namespace vox {

void ShowLineNote(ScreenKit& kit, const std::string& text);

}  // namespace vox
