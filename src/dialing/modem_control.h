#pragma once
// The fixed command sequences the program sends the modem, and the waits of
// the dialing screens: every wait counts whole seconds of the monotonic clock
// (so it ends on time across midnight), keeps the status-row clock current
// and looks at the keyboard on every pass.
//
// The link's descriptor is watched only while a loop reads the modem on
// every pass (AwaitOK, the call progress): in a wait that does not read,
// unread modem data would wake the wait at once.

#include <string>
#include <vector>

#include "dialing/dial_context.h"

namespace vox {

// One look at the keyboard without waiting: cancelFlag := the key was Esc,
// enterFlag := it was Enter (both off when no key was there). Any other key
// is used up.
void PollKey(DialContext& ctx);

// Waits seconds whole seconds (0 or less counts as 1); ends early at the first
// poll that reads Esc or Enter. The flags tell why it ended.
void WaitSeconds(DialContext& ctx, int seconds);

// Writes the hang-up command: command lines split at "^M" with a 1-second
// wait after each; Esc in a wait leaves the rest out and the cancel flag set.
void SendHangUp(DialContext& ctx);

enum class AwaitResult { Done, Cancelled };

// Waits for the modem's "OK" (or numeric 0) to the last command line. When
// the modem stays silent for 1 + 7 seconds, shows the modem-not-responding
// window and leaves for the end of the program (throws EndOfRun).
AwaitResult AwaitOK(DialContext& ctx);

enum class PrepareResult { Done, CancelledToRestart, CancelledToList };

// The sequence before every dial command: hang-up (unless suppressed), the
// register line and the initialisation string, each acknowledged.
PrepareResult PrepareModem(DialContext& ctx);

// The modem-not-responding window (window 1); leaves colour 15 on 0 current
// and the cursor at row 22, column 1, as the program ends. Its lines also go
// to problemLines when one is given.
void ShowModemNotResponding(ScreenKit& kit, std::vector<std::string>* problemLines = nullptr);

// The link-failure error line on rows 24 and 25, with a beep; waits for
// Enter (other keys are ignored).
void ShowModemErrorLine(ScreenKit& kit);

}  // namespace vox
