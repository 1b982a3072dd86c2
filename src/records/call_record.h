#pragma once
// The current call: filled while a call is set up and timed, read when it is
// logged. One record exists at a time.

#include <array>
#include <string>

#include "platform/process/clock.h"

namespace vox {

inline constexpr int kNoteLineCount = 21;

// Where a call to a list entry came from: the entry (from 1) and the
// dial-queue mark it was served from (0: not from the queue).
struct ListPlace {
  int entryIndex = 0;
  int queueMark = 0;
};

struct CallRecord {
  std::string label;      // entry name, composed manual number, or "Incoming call"
  std::string shownName;  // the call window's name line; not logged
  std::string note;       // the entry's note without trailing blanks; not logged
  std::string number;     // as sent to the modem; "Incoming call" for an incoming call
  bool cardUsed = false;  // number holds the calling-card part (calling_card.h)
  std::string startDate;  // mm-dd-yyyy, when the timer started
  std::string startTime;  // hh:mm:ss, 24-hour, when the timer started
  // The monotonic time at which the wall clock's second of the start began:
  // the length counts from here, so no clock step or summer-time change
  // alters it, and it moves on with the status-row clock.
  MonoTime startedAt{};
  std::string lengthText;  // hh:mm:ss as last shown, zeros as the letter O
  std::array<std::string, kNoteLineCount> noteLines;  // line 1 first; untouched lines empty
  int entryIndex = 0;  // 1-based entry called; 0 for a manual or incoming call
  int queueMark = 0;   // the dial-queue mark served; 0 when not from the queue
};

}  // namespace vox
