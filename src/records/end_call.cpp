/*
 * Refreshes the length first, because the notes title copies call.lengthText once and does not
 * change while the user types.
 */
#include "records/end_call.h"

#include <string>

#include "records/call_notes.h"
#include "records/call_timer.h"

namespace vox {

void EndCall(ScreenKit& kit, CallRecord& call, int& notesCursorLine) {
  Devices& devices = kit.devices();
  UpdateCallTimer(devices.screen, devices.clock, call);
  const std::string title =
      "Type any notes.  Press F1 to save/end call.  Call's length was: " + call.lengthText;
  EditNotes(kit, title, call, notesCursorLine);
}

}  // namespace vox
