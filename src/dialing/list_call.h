#pragma once
// The start of a call to a list entry: the current call filled from the
// entry, and its number composed once for all the dials of the attempt.

#include "phonelist/phone_list.h"
#include "records/call_record.h"
#include "screen/screen_kit.h"
#include "settings/settings.h"

namespace vox {

// The call record of a call to entry, at place in its list.
CallRecord ListCallRecord(const PhoneEntry& entry, ListPlace place);

// Replaces the call's number by its composed text and sets cardUsed. False
// when the macros name each other in a circle: the composed text is then not
// the number the user meant, and it is not to be dialled.
bool ComposeCallNumber(CallRecord& call, const Settings& settings);

// Tells the user on row 25 that the macros name each other in a circle, with
// a beep, and waits for a key.
void TellMacrosCutOff(ScreenKit& kit);

}  // namespace vox
