/*
 * Sends commands whose failures come back as events, and watches who owns a service's name.
 */
#include "lines/dbus/service_requests.h"

namespace vox {

std::string MatchQuoted(const std::string& text) { return "'" + text + "'"; }

void SendCommand(bus::Connection& bus, const bus::MethodCall& call, int timeoutMs,
                 std::vector<VoiceCallEvent>& replies) {
  // The callback holds a reference to replies, so that vector must outlive the pending call; a
  // successful reply adds nothing.
  bus.CallLater(
      call,
      [&replies](const bus::Reply& reply) {
        if (reply.Failed())
          replies.push_back({.kind = VoiceCallEvent::Kind::Refused, .words = reply.ErrorText()});
      },
      timeoutMs);
}

void WatchServiceOwner(bus::Connection& bus, const std::string& service) {
  // Without arg0 the owner changes of every name on the bus would come.
  bus.Subscribe(
      "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
      "member='NameOwnerChanged',arg0=" +
      MatchQuoted(service));
}

}  // namespace vox
