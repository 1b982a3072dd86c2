/*
 * Turns the phone's JSON payloads into typed messages, and commands into JSON. ReadCtrlMessage
 * sorts an object by its response and event flags; what fits neither comes out as monostate, so
 * text that does not parse is passed over instead of raising an error. Text fields go through
 * WithoutControlCharacters on the way in, so later code compares and shows cleaned text.
 */
#include "lines/sip/ctrl_message.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace vox {

namespace {

using nlohmann::json;

// The field's text, cleaned; "" when it is missing or no text.
std::string TextField(const json& message, const char* name) {
  const auto found = message.find(name);
  if (found == message.end() || !found->is_string()) return "";
  return WithoutControlCharacters(found->get<std::string>());
}

// Only a JSON true counts; a missing field, the number 1 or the text "true" all give false.
bool TrueField(const json& message, const char* name) {
  const auto found = message.find(name);
  return found != message.end() && found->is_boolean() && found->get<bool>();
}

std::optional<SipEventKind> EventKindOf(std::string_view type) {
  if (type == "CALL_INCOMING") return SipEventKind::Incoming;
  if (type == "CALL_RINGING" || type == "CALL_PROGRESS") return SipEventKind::Ringing;
  if (type == "CALL_ESTABLISHED") return SipEventKind::Established;
  if (type == "CALL_CLOSED") return SipEventKind::Closed;
  return std::nullopt;
}

const char* CommandName(SipCommandKind kind) {
  switch (kind) {
    case SipCommandKind::Dial: return "dial";
    case SipCommandKind::HangUp: return "hangup";
    case SipCommandKind::Accept: return "accept";
    case SipCommandKind::Tone: return "sndcode";
    case SipCommandKind::Status: return "reginfo";
  }
  // Reached only by a value outside the enum, which is sent as a status request.
  return "reginfo";
}

}  // namespace

CtrlMessage ReadCtrlMessage(std::string_view text) {
  const json message = json::parse(text, nullptr, /*allow_exceptions=*/false);
  // A parse that fails yields a discarded value, which is no object either, so bad JSON and a bare
  // array or number leave by the same return.
  if (!message.is_object()) return std::monostate{};
  if (TrueField(message, "response"))
    return SipResponse{TrueField(message, "ok"), TextField(message, "data"),
                       TextField(message, "token")};
  if (!TrueField(message, "event") || TextField(message, "class") != "call")
    return std::monostate{};
  const std::optional<SipEventKind> kind = EventKindOf(TextField(message, "type"));
  if (!kind) return std::monostate{};
  SipEvent event{*kind, TextField(message, "peeruri"), "", TextField(message, "id")};
  if (*kind == SipEventKind::Closed) event.reason = TextField(message, "param");
  return event;
}

bool BusyReason(std::string_view reason) {
  // "486 Busy Here", "600 Busy Everywhere": the status code is what counts.
  return reason.substr(0, 4) == "486 " || reason == "486" || reason.substr(0, 4) == "600 ";
}

std::string SipUserPart(std::string_view address) {
  std::string_view rest = address;
  for (std::string_view scheme : {"sip:", "sips:"})
    if (rest.substr(0, scheme.size()) == scheme) {
      rest.remove_prefix(scheme.size());
      const size_t at = rest.find('@');
      // Without an @ the whole address is returned, scheme included: "sip:host" stays "sip:host",
      // whereas "sips:joe@host" gives "joe".
      if (at == std::string_view::npos) return std::string(address);
      return std::string(rest.substr(0, at));
    }
  return std::string(address);
}

std::string CtrlCommandText(const SipCommand& command) {
  json message = {{"command", CommandName(command.kind)}, {"params", command.params}};
  if (!command.token.empty()) message["token"] = command.token;
  // Bytes that are no UTF-8 (a list in code page 437) become U+FFFD rather
  // than stopping the command.
  return message.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string WithoutControlCharacters(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The byte has to be unsigned for these comparisons: where char is signed, 0xC3 would read as
    // -61 and non-ASCII text would be dropped as below 0x20.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) continue;
    // U+0080 to U+009F in UTF-8: C2 80 to C2 9F.
    if (byte == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        // Skips the second byte of the pair, so C2 85 vanishes whole, while C2 A9 fails the range
        // test and is copied byte by byte.
        ++i;
        continue;
      }
    }
    clean += text[i];
  }
  return clean;
}

}  // namespace vox
