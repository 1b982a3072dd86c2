#pragma once
// The call window over the lower half of the screen: the name, the note and
// the number of the call, and the try label on its fourth row.

#include <string>

#include "dialing/dial_context.h"
#include "records/call_record.h"

namespace vox {

// The number as the call window shows it: without the calling-card part
// when the card was used, cut to 70 characters and " >>" when longer, zeros
// as the letter O.
std::string CallWindowNumber(const CallRecord& call);

// Repaints the lower half, clears row 25 and opens the call window (slot 3)
// with the call's name, note and number.
void ShowCallWindow(DialContext& ctx, const CallRecord& call);

// " Try #", the try counter and a blank at row 13, column 36; with
// lettersO every zero shows as the letter O.
void ShowTryLabel(TextScreen& screen, int tryCounter, bool lettersO);

}  // namespace vox
