#pragma once
// A mobile phone's AT port waited on from the screen: its answers read into
// the call's watch, and one command line and its answer. The call itself
// (the dial, tones, the hang-up, the call's state) is its line's
// (lines/phone/phone_line.h).

#include <string>

#include "calls/phone_watch.h"
#include "dialing/call_state.h"
#include "dialing/dial_context.h"
#include "dialing/modem_control.h"
#include "lines/phone/phone_number_parts.h"
#include "records/call_record.h"

namespace vox {

// Reads what is waiting into the watch.
void ReadPhoneAnswers(ModemLink& link, PhoneWatch& watch);

// Writes one command line and waits up to timeoutMs for its OK or ERROR;
// what else comes meanwhile goes to the watch. None when the phone stayed
// silent.
CommandAnswer::Kind PhoneCommand(DialContext& ctx, PhoneWatch& watch, const std::string& line,
                                 int timeoutMs = 2000);

}  // namespace vox
