#pragma once
// What the telephony services' clients ask of the bus alike: match rules,
// commands whose failed reply becomes a refusal, and the watch that tells
// a service gone.

#include <string>
#include <vector>

#include "bus/connection.h"
#include "lines/dbus/voice_service.h"

namespace vox {

// text in the single quotes of a match rule.
std::string MatchQuoted(const std::string& text);

// Sends call; a failed reply is added to replies as a Refused event with
// the service's error name and message.
void SendCommand(bus::Connection& bus, const bus::MethodCall& call, int timeoutMs,
                 std::vector<VoiceCallEvent>& replies);

// Subscribes to the changes of service's owner on the bus, so that the
// service going away (its daemon stopped, the phone's link gone) is seen.
void WatchServiceOwner(bus::Connection& bus, const std::string& service);

}  // namespace vox
