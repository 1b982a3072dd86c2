#pragma once
// The fixed command sequences the program sends the modem, and the waits of
// the dialing screens: every wait counts whole seconds of the monotonic clock
// (so it ends on time across midnight), keeps the status-row clock current
// and looks at the keyboard on every pass.
//
// The link's descriptor is watched only while a loop reads the modem on
// every pass (AwaitOK, the call progress): in a wait that does not read,
// unread modem data would wake the wait at once.

#include <optional>
#include <string>
#include <vector>

#include "dialing/dial_context.h"
#include "lines/serial/port_problem.h"

namespace vox {

// What ended a wait.
enum class WaitEnd {
  Elapsed,  // its time ran out
  Esc,      // the user pressed Esc
  Enter,    // the user pressed Enter (in a wait that Enter ends)
};

// One look at the keyboard without waiting: Esc or Enter when the key read
// was one of them, nothing otherwise. Any other key is used up.
std::optional<WaitEnd> PollKey(DialContext& ctx);

// Waits seconds whole seconds (0 or less counts as 1); ends early at the first
// poll that reads Esc or Enter, and says what ended it. While a link is
// open it is looked at on every pass: a modem that went away ends the wait
// with a failure of kind Lost.
WaitEnd WaitSeconds(DialContext& ctx, int seconds);

// Writes the hang-up command: command lines split at "^M" with a 1-second
// wait after each; Esc in a wait leaves the rest out.
struct HangUpSent {
  bool escaped = false;  // Esc ended one of its waits (or a guard time of an escape)
};
HangUpSent SendHangUp(DialContext& ctx);

enum class AwaitResult {
  Done,       // OK (or numeric 0)
  Cancelled,  // Esc
  Refused,    // ERROR (or numeric 4, or "+CME ERROR: n"): ctx.modemAnswer holds it
};

// Waits for the modem's "OK" (or numeric 0) to the last command line. When
// the modem stays silent for 1 + 7 seconds, shows the modem-not-responding
// window and leaves for the end of the program (throws EndOfRun). A refusal
// is an answer, not silence.
AwaitResult AwaitOK(DialContext& ctx);

enum class PrepareResult {
  Done,
  CancelledToRestart,
  CancelledToList,
  Refused,  // the modem refused the hang-up command or the initialisation string: ctx.refusal
};

// The sequence before every dial command: hang-up (unless suppressed), the
// register line and the initialisation string, each acknowledged. A modem
// that refuses the register line (many USB modems and phones have no S8 or
// S11) is told about on row 25 for 2 seconds and prepared on.
PrepareResult PrepareModem(DialContext& ctx);

// A window telling why nothing was dialled (ctx.refusal's text and the like),
// and a wait for a key; then back to the list. The caller has closed the port.
void ShowModemRefusal(ScreenKit& kit, const std::string& text);

// After opening a port whose modem keeps DSR down: "AT", and up to a second
// for its answer. OK or ERROR (numeric 4, "+CME ERROR"), the device is
// there; throws RuntimeFailure, as an open that failed, only when it stays
// silent.
void AskModemReady(DialContext& ctx);

// The modem-not-responding window (window 1); leaves colour 15 on 0 current
// and the cursor at row 22, column 1, as the program ends. Its lines also go
// to problemLines when one is given.
void ShowModemNotResponding(ScreenKit& kit, std::vector<std::string>* problemLines = nullptr);

// The link-failure error line on rows 24 and 25, with a beep; waits for
// Enter (other keys are ignored). rows: what it says (PortProblemLines), a
// silent modem unless the port itself could not be opened.
void ShowModemErrorLine(ScreenKit& kit, const std::vector<std::string>& rows = SilentModemLines());

}  // namespace vox
