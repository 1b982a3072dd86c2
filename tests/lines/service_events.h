#pragma once
// Waiting for a service's call events (the service is a real process on a
// private bus: its signals take their time).

#include <poll.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "lines/dbus/voice_service.h"

namespace vox::test {

using EventTest = std::function<bool(const VoiceCallEvent&)>;

// The events of one service, in order; those after the one a wait was for
// stay for the next wait.
class CallEvents {
 public:
  explicit CallEvents(VoiceService& service) : service_(service) {}

  // The first event that passes wanted (nullopt when none came within
  // timeoutMs); every event taken on the way is added to seen.
  std::optional<VoiceCallEvent> Await(const EventTest& wanted, std::vector<VoiceCallEvent>* seen,
                                      int timeoutMs) {
    using std::chrono::steady_clock;
    const auto deadline = steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      while (!pending_.empty()) {
        VoiceCallEvent event = std::move(pending_.front());
        pending_.pop_front();
        if (seen) seen->push_back(event);
        if (wanted(event)) return event;
      }
      for (VoiceCallEvent& event : service_.TakeEvents()) pending_.push_back(std::move(event));
      if (!pending_.empty()) continue;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd fd{service_.Fd(), POLLIN, 0};
      const int wake = service_.WakeInMs();
      poll(&fd, 1, wake < 0 ? static_cast<int>(left.count()) : wake);
    }
  }

 private:
  VoiceService& service_;
  std::deque<VoiceCallEvent> pending_;
};

inline std::optional<VoiceCallEvent> AwaitEvent(CallEvents& events, const EventTest& wanted,
                                                std::vector<VoiceCallEvent>* seen = nullptr,
                                                int timeoutMs = 10000) {
  return events.Await(wanted, seen, timeoutMs);
}

inline EventTest KindIs(VoiceCallEvent::Kind kind);

// Dials and waits for the call to show: its path ("" when none came).
inline std::string DialCall(VoiceService& service, CallEvents& events, const std::string& number,
                            std::optional<VoiceCallEvent>* added = nullptr) {
  service.Dial(number);
  std::optional<VoiceCallEvent> call = AwaitEvent(events, KindIs(VoiceCallEvent::Kind::Added));
  if (added) *added = call;
  return call ? call->call : "";
}

inline EventTest StateIs(VoiceCallState state) {
  return [state](const VoiceCallEvent& e) { return e.state == state; };
}
inline EventTest KindIs(VoiceCallEvent::Kind kind) {
  return [kind](const VoiceCallEvent& e) { return e.kind == kind; };
}

}  // namespace vox::test
