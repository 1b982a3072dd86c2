#pragma once
// The steps of a call through a mobile phone's AT port that wait on the
// screen: a phone takes "ATD<number>;" for a voice call and ends it with
// "AT+CHUP"; it has no registers, and its line is no modem's: tones go out
// with "AT+VTS", one per command. The call's state, asked with "AT+CLCC",
// is read by its line (lines/phone/phone_line.h).

#include <string>

#include "calls/phone_watch.h"
#include "dialing/call_state.h"
#include "dialing/dial_context.h"
#include "dialing/modem_control.h"
#include "lines/phone/phone_number_parts.h"
#include "records/call_record.h"

namespace vox {

// The phone's preparation before every dial: "AT" (is it there?), then
// "AT+CMEE=2" (errors in words) and "AT+CLIP=1" (who calls), which older
// phones may refuse without harm; the initialisation string only when the
// user changed it from the landline default, and a refusal of it is a note
// on row 25, not a stop. No register line and no hang-up command.
PrepareResult PreparePhone(DialContext& ctx);

// Reads what is waiting into the watch.
void ReadPhoneAnswers(ModemLink& link, PhoneWatch& watch);

// Writes one command line and waits up to timeoutMs for its OK or ERROR;
// what else comes meanwhile goes to the watch. None when the phone stayed
// silent.
CommandAnswer::Kind PhoneCommand(DialContext& ctx, PhoneWatch& watch, const std::string& line,
                                 int timeoutMs = 2000);

// "ATD<number>;" and up to 8 seconds for its answer. Refused: the phone
// said ERROR (ctx.refusal says so). Cancelled: Esc ended that wait; the
// phone may be dialling, so the caller ends the call.
enum class PhoneDialResult { Dialled, Refused, Cancelled };
PhoneDialResult DialByPhone(DialContext& ctx, CallState& call, const std::string& number);

// The tones, one "AT+VTS=<digit>" each: a "~" waits the tilde delay, a "|"
// shows "Press a key when ready." and waits for a key.
void SendPhoneTones(DialContext& ctx, PhoneWatch& watch, const std::string& tones);

// Ends the phone's call: "AT+CHUP", or "ATH" where the phone refuses it. A
// link that fails meanwhile does not stop the way out. watch is the call's,
// so that an answer still on its way (to a listing or a tone) is not taken
// for the answer to the hang-up.
void HangUpPhone(DialContext& ctx, PhoneWatch& watch);

// Leaving a call for a word of the phone's (BUSY, NO CARRIER...): the phone
// is asked once more, and a call of ours it still lists is ended as
// HangUpPhone ends it, so that no call stays up that nobody hears. Also
// after a refused dial and a call the far end ended. A link that fails
// meanwhile does not stop the way out.
void EndListedPhoneCall(DialContext& ctx, PhoneWatch& watch);

}  // namespace vox
