#pragma once
// The end of a timed call: the length brought up to this moment and the
// notes window once more, titled with it. The caller has closed the modem
// link first; the finished call then goes to the call log.

#include "records/call_record.h"
#include "screen/screen_kit.h"

namespace vox {

void EndCall(ScreenKit& kit, CallRecord& call, int& notesCursorLine);

}  // namespace vox
