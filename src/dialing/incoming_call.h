#pragma once
// A call that comes in while the program waits on its main list: the
// serial phone's line that watches for it (its port prepared to name the
// caller), the list entry the caller's number belongs to, and the window
// that offers the call on any line that reports calls coming in.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calls/line.h"
#include "dialing/dial_context.h"
#include "lines/phone/clip_line.h"
#include "phonelist/phone_list.h"
#include "records/call_record.h"

namespace vox {

struct IncomingRing {
  std::string partial;     // a line not ended yet
  bool ringing = false;    // a RING came, and the call was not answered or over since
  int64_t lastRingMs = 0;  // when the latest RING came
  std::string number;      // from +CLIP, printable characters only ("" when withheld)
  std::string name;        // the caller's name the phone gives with +CLIP (its phone book's)
  int answers = 0;         // final answers to commands seen (OK, ERROR, +CME ERROR)
};

// Takes what the phone sent while nothing else talked to it. "RING" and
// "+CRING: VOICE" (after AT+CRC=1) announce a voice call.
void FeedIncomingRing(IncomingRing& ring, std::string_view chunk, int64_t nowMs);

// What the phone is told so that calls coming in show who calls, sent when
// its port is opened for the main list: "AT", "AT+CMEE=2", "AT+CLIP=1" (a
// phone sends the caller's number only after it) and "AT+CRC=1" (the kind
// of call with each ring). A phone that refuses one of them is no worse
// off; one that does not answer is not asked more.
inline constexpr std::string_view kIncomingCallCommands[] = {"AT", "AT+CMEE=2", "AT+CLIP=1",
                                                             "AT+CRC=1"};

// The serial phone's line over link while the list waits: it tells its
// rings as Incoming and the caller giving up as IncomingGone, and takes
// Answer (ATA) and Reject (AT+CHUP).
std::unique_ptr<Line> IdlePhoneLine(ModemLink& link, const Settings& settings, Clock& clock);

// The same, once those commands were sent one at a time, each waiting up
// to 2 seconds for its answer; a ring meanwhile is told to ring and kept
// in the line (which tells when its caller gives up). Keys typed meanwhile
// are dropped, as the main list drops keys typed before it waits.
std::unique_ptr<Line> PrepareForIncomingCalls(Devices& devices, ModemLink& link,
                                              const Settings& settings, IncomingRing& ring);

// The 1-based entry whose number ends in the most of the same digits as
// number, at least seven of them (the first such entry of the list when
// several have as many), 0 when none does. So "+49 30 5550111" finds
// "030-5550111": the country code and the trunk "0" stand before the digits
// compared; of a SIP caller ("sip:5550111@host") its user part is compared.
// An entry's number counts up to its first "~" or "|", macros
// expanded; only digits are compared, as the import keeps a number's digits.
int MatchCaller(const PhoneList& list, const std::string& number, const Settings& settings);

// Who calls, as the window names it: the entry's name, else the name the
// phone gave, else the number, else "Unknown caller".
std::string CallerText(const PhoneList& list, int entry, const std::string& number,
                       const std::string& name = "");

// The record of an answered incoming call: the caller's name (or number) as
// its label and the caller's number as its number, so that the log has them
// instead of "Unknown". No entry's call count is raised, as for any call
// that came in.
CallRecord AnsweredCallRecord(const PhoneList& list, int entry, const std::string& number,
                              const std::string& name = "");

enum class IncomingEnd {
  Answered,        // Enter: the phone took the call (ATA)
  Rejected,        // Esc: AT+CHUP
  StoppedRinging,  // the caller gave up, or the call could not be taken
};

// The window "Incoming call from CALLER" and how to answer it.
void ShowIncomingOffer(ScreenKit& kit, const std::string& caller);

// What a line told of calls coming in, taken into ring
// (Incoming: ringing, the caller's number and name; IncomingGone: over).
// False when the line said it is lost.
bool TakeIncomingEvents(const std::vector<LineEvent>& events, IncomingRing& ring);

// The window "Incoming call from CALLER" until Enter answers, Esc rejects,
// or the caller gives up: the window then closes by itself. Enter sends
// Answer: a line that acts at once has taken the call once it says
// Answered, one whose commands take the device's time (a serial phone's
// ATA) once Answer is done. Esc sends Reject, carried to its end on such a
// line. A refusal or the line lost close it too. Sleeps on the line.
IncomingEnd OfferLineCall(DialContext& ctx, Line& line, IncomingRing& ring,
                          const std::string& caller);

// Ends the call offered on line (Reject): Esc in the offer window, or the
// program on its way out while the window is up, since the phone would
// ring on after the program has gone. A line that acts at once is only
// told; one whose commands take the device's time (a serial phone's
// AT+CHUP) is carried through to the end of its command.
void RejectLineCall(DialContext& ctx, Line& line, IncomingRing& ring);

}  // namespace vox
