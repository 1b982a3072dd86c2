#pragma once
// The built-in viewer of the call log: the file printed line by line on the
// whole screen, which scrolls, with a pause after every page.

#include <filesystem>
#include <string_view>

#include "platform/devices.h"

namespace vox {

inline constexpr std::string_view kContinuePrompt = "Press any key to continue...";
// The prompt as the pager shows it: the keys that do more than continue.
inline constexpr std::string_view kPagerPrompt =
    "Press any key to continue...   HOME=first page  END=last page  ESC/Q=exit";

enum class PagerOutcome { Shown, ReadFailed };

// Prints the file from the cursor on, in attr. After every 22 lines it asks
// for a key on the next row and then blanks that row and goes on there; at
// the end it asks once more unless the last page was just confirmed. At any
// prompt Esc or Q leaves, End shows the last page at once (read from the end
// of the file, however long it is) and Home starts again at the first.
PagerOutcome PageCallLog(Devices& devices, const std::filesystem::path& path, uint8_t attr);

}  // namespace vox
