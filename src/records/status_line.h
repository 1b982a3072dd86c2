#pragma once
// The date and clock fields of the status row (row 25), kept current by the
// waiting loops while the program waits for the modem or the user.

#include "platform/process/clock.h"
#include "platform/terminal/text_screen.h"

namespace vox {

// Today's long date in white on blue, after a bar and two blanks, ending in
// column 58. Hides the cursor.
void ShowStatusDate(TextScreen& screen, Clock& clock);
// ShowStatusDate, then the bar in column 61, " Time: " and the 12-hour clock
// in columns 69-79. Hides the cursor.
void ShowStatusClock(TextScreen& screen, Clock& clock);

}  // namespace vox
