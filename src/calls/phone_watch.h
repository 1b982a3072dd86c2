#pragma once
// What a mobile phone tells about its call, read line by line: the answers
// to "AT+CLCC" (asked once a second) and the words it sends of itself (BUSY,
// NO ANSWER, NO CARRIER). A phone says nothing when the far end answers or
// hangs up, so the state is asked for; the words are taken as they come.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calls/call_result.h"

namespace vox {

enum class PhoneCallStatus {
  Unknown,   // not listed yet
  Dialling,  // +CLCC state 2
  Ringing,   // 3: the far end rings
  Active,    // 0 (or 1, held): the call is up
  Gone,      // listed before, and now no call is listed
};

struct PhoneWatch {
  std::string partial;  // a line not ended yet
  bool asking = false;  // an "AT+CLCC" is waiting for its OK
  int64_t askedMs = 0;  // when it was written
  // The phone refused AT+CLCC twice in a row: its words alone count. (Once
  // may be the late ERROR of a command given up on, taken for the
  // listing's answer.)
  bool listingUnsupported = false;
  int listingRefusals = 0;      // in a row
  bool listedThisTime = false;  // a +CLCC line of a call came in the present answer
  int listedState = -1;
  PhoneCallStatus status = PhoneCallStatus::Unknown;
  CallResult result = CallResult::None;  // a word that ended the call
  std::string refusal;                   // a command's refusal as the phone wrote it
  std::string tones;                     // what is sent as tones once the call is active
  bool tonesSent = false;
  // Another command than AT+CLCC waits for its OK or ERROR, which then goes
  // to commandAnswer instead of counting for the listing or the call.
  bool awaitingCommand = false;
  bool awaitingDial = false;  // that command is the dial: a call's result word is its answer
  int64_t commandSentMs = 0;
  CommandAnswer::Kind commandAnswer = CommandAnswer::Kind::None;
  // Digits typed during the timed call, sent one AT+VTS at a time as the
  // phone answers each.
  std::string toneQueue;
};

// The result a phone's word gives to a call (BUSY, NO ANSWER, NO CARRIER,
// NO DIALTONE or NO DIAL TONE), None for any other line. Phones send them
// as the final answer to "ATD<number>;" or, once a call is up, of
// themselves.
CallResult CallResultWord(std::string_view line);

// The call's state in a "+CLCC: id,dir,stat,mode,mpty[,...]" line: its
// third field when it is a whole number written in digits alone (nullopt
// for "1e11", "0.7", "-0", a blank field or a line too short).
std::optional<int> ListedCallState(std::string_view line);

// Takes what the phone sent: every whole line changes the watch.
void FeedPhoneWatch(PhoneWatch& watch, std::string_view chunk);

// Whether the latest listing, as the watch took it, held a call of ours
// (outgoing: dialling, ringing, active or held).
bool ListedOurCall(const PhoneWatch& watch);

}  // namespace vox
