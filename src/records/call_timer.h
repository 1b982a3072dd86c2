#pragma once
// The call timer on the status row: the length of the call so far, from its
// start time to the present time of day, and the loop that shows it while
// the user talks.

#include <functional>
#include <string>

#include "platform/process/clock.h"
#include "platform/terminal/text_screen.h"
#include "records/call_record.h"
#include "screen/screen_kit.h"

namespace vox {

// The length text from start to now (both "hh:mm:ss"), zeros as the letter
// O. A now earlier than start means the call passed midnight.
std::string CallLengthText(const std::string& startTime, const std::string& nowTime);

// Brings call.lengthText up to date and shows it on row 25 from column 14,
// then the status-row date.
void UpdateCallTimer(TextScreen& screen, Clock& clock, CallRecord& call);

// What a timer loop watches besides the keys, when the modem keeps the call
// (a phone).
struct CallTimerHooks {
  // Asked on every pass (about once a second): true when the other side
  // has hung up.
  std::function<bool()> otherSideGone = nullptr;
  // A digit key typed during the call, when tones can be sent.
  std::function<void(char)> digit = nullptr;
  // A descriptor to wake on while the loop sleeps (the modem's), or -1.
  // Only the loop's own sleep watches it: otherSideGone reads what it
  // brings on every pass, the notes window would not.
  int wakeFd = -1;
};

// The timer loop: keeps the clock and the timer current, F5 opens the notes
// window; returns when the user ends the call (Esc, Q or q: false), or when
// the other side hung up (true).
bool RunCallTimer(ScreenKit& kit, CallRecord& call, int& notesCursorLine,
                  const CallTimerHooks& hooks = {});

}  // namespace vox
