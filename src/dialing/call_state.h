#pragma once
// The call in progress: the open modem link and what the call progress has
// gathered. Cleared with every new call, and by the restart path, which also
// closes the link by destroying it (DTR dropped, port settings restored, lock
// released): whatever way the program leaves a call, the port goes with it.

#include <memory>
#include <optional>
#include <string>

#include "calls/call_session.h"
#include "calls/line.h"
#include "calls/phone_watch.h"
#include "lines/serial/modem_link.h"

namespace vox {

// How far a taken call has come: what a way out that is not the user's (a
// stop signal) has to finish for it.
enum class TakenStage {
  None,   // not taken (its call-started flag may still be on)
  Timed,  // the call timer runs
  Ended,  // the user ended it: its final notes window, then the log
};

struct CallState {
  std::string modemResponse;  // the response text: at most its last kResponseLimit characters
  bool callStarted = false;   // the call counts as started (the first keypad tones)
  bool timed = false;         // taken, and timed on a line that keeps the call
  TakenStage taken = TakenStage::None;
  int notesCursorLine = 0;  // 0 until the notes window was opened in this call
  std::string lastChunk;    // what the modem gave since the last check
  std::string refusal;      // why nothing was dialled, when the modem refused a command
  PhoneWatch phone;         // a phone: what it told of the call
  std::unique_ptr<ModemLink> link;
  // The call's line (over the link, for a serial port's modem or phone) and
  // the session it tells what happens: from the attempt's opening to the end
  // of the call. Both go with the link.
  std::unique_ptr<Line> line;
  std::optional<CallSession> session;

  // Closes the link (drops DTR), and with it the line and the session.
  void CloseLink() {
    session.reset();
    line.reset();
    link.reset();
  }
};

// A fresh call: nothing gathered, not started, no notes. The link stays as
// it is (a new call attempt closes it itself before opening the port).
inline void StartFreshCall(CallState& call) {
  call.modemResponse.clear();
  call.callStarted = false;
  call.timed = false;
  call.taken = TakenStage::None;
  call.notesCursorLine = 0;
  call.lastChunk.clear();
  call.refusal.clear();
  call.phone = PhoneWatch{};
  call.session.reset();
  call.line.reset();  // it reads the link of the call before, or is the line of the call before
}

}  // namespace vox
