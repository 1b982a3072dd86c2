#pragma once
// A call that comes in through the phone while the program waits on its
// main list (phone mode): the phone's RING and "+CLIP" lines, the list
// entry the caller's number belongs to, and the window that offers the call.

#include <cstdint>
#include <string>
#include <string_view>

#include "dialing/dial_context.h"
#include "phonelist/phone_list.h"
#include "records/call_record.h"

namespace vox {

struct IncomingRing {
  std::string partial;     // a line not ended yet
  bool ringing = false;    // a RING came, and the call was not answered or over since
  int64_t lastRingMs = 0;  // when the latest RING came
  std::string number;      // from +CLIP ("" when the caller's number is withheld)
};

// Takes what the phone sent while nothing else talked to it.
void FeedIncomingRing(IncomingRing& ring, std::string_view chunk, int64_t nowMs);

// The 1-based entry whose number ends in the most of the same digits as
// number, at least seven of them (the first such entry of the list when
// several have as many), 0 when none does. So "+49 30 5550111" finds
// "030-5550111": the country code and the trunk "0" stand before the digits
// compared. An entry's number counts up to its first "~" or "|", macros
// expanded; only digits are compared, as the import keeps a number's digits.
int MatchCaller(const PhoneList& list, const std::string& number, const Settings& settings);

// Who calls, as the window names it: the entry's name, else the number, else
// "Unknown caller".
std::string CallerText(const PhoneList& list, int entry, const std::string& number);

// The record of an answered incoming call: the caller's name (or number) as
// its label and the caller's number as its number, so that the log has them
// instead of "Unknown". No entry's call count is raised, as for any call
// that came in.
CallRecord AnsweredCallRecord(const PhoneList& list, int entry, const std::string& number);

enum class IncomingEnd {
  Answered,        // Enter: the phone took the call (ATA)
  Rejected,        // Esc: AT+CHUP
  StoppedRinging,  // the caller gave up, or the call could not be taken
};

// The window "Incoming call from CALLER" and how to answer it.
void ShowIncomingOffer(ScreenKit& kit, const std::string& caller);

// The window "Incoming call from CALLER" until Enter answers, Esc rejects,
// or no RING has come for a while (the caller gave up): the window then
// closes by itself. Sleeps until a key, the phone's data or that moment.
IncomingEnd OfferIncomingCall(DialContext& ctx, IncomingRing& ring, const std::string& caller);

}  // namespace vox
