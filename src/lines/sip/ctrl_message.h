#pragma once
// The SIP phone's control messages as types: the call events it sends of
// itself, the answers to commands, and the commands themselves (JSON inside
// netstrings). Every text taken from a message is cleaned of control
// characters before anything shows or logs it.

#include <string>
#include <string_view>
#include <variant>

namespace vox {

enum class SipEventKind {
  Incoming,     // a call comes in: peer is the caller
  Ringing,      // the far end rings (or sends its early media)
  Established,  // the far end answered
  Closed,       // the call ended: reason as the phone gave it ("486 Busy Here")
};

struct SipEvent {
  SipEventKind kind = SipEventKind::Closed;
  std::string peer;    // the other side's address
  std::string reason;  // Closed only
  std::string id;      // the phone's name for the call
};

struct SipResponse {
  bool ok = false;
  std::string data;  // what the command printed
  std::string token;
};

// monostate: a message of no concern to a call (an audio report, an event
// of another class), or one that is no JSON object at all.
using CtrlMessage = std::variant<std::monostate, SipEvent, SipResponse>;
CtrlMessage ReadCtrlMessage(std::string_view text);

// Whether the reason of a Closed event says the far end was busy.
bool BusyReason(std::string_view reason);

// The user part of a sip: address ("sip:5550111@host" gives "5550111"; the
// text itself when it is no such address).
std::string SipUserPart(std::string_view address);

enum class SipCommandKind {
  Dial,    // the number or sip: address, through the current account
  HangUp,  // the current call, outgoing, incoming or up
  Accept,  // the incoming call
  Tone,    // one DTMF digit in the call
  Status,  // the accounts (whether there is one)
};

struct SipCommand {
  SipCommandKind kind = SipCommandKind::Status;
  std::string params;
  std::string token;
};

// The command as the phone reads it (JSON, not yet framed).
std::string CtrlCommandText(const SipCommand& command);

// text without control characters (below 32, 127, and the C1 range of
// UTF-8), so that no message can drive the terminal or break a log line.
std::string WithoutControlCharacters(std::string_view text);

}  // namespace vox
