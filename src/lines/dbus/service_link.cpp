#include "lines/dbus/service_link.h"

#include <utility>

#include "core/failure.h"

namespace vox {

void ServiceLink::Read() {
  for (VoiceCallEvent& event : service_->TakeEvents()) {
    if (event.kind == VoiceCallEvent::Kind::ServiceGone) gone_ = true;
    events_.push_back(std::move(event));
  }
}

std::deque<VoiceCallEvent> ServiceLink::TakeEvents() {
  Read();
  return std::exchange(events_, {});
}

void ServiceLink::CheckLine() {
  // The gone event itself is the line's to tell; afterwards the link is lost.
  if (gone_ && events_.empty())
    throw RuntimeFailure(service_->Name() + " went away.", FailureKind::Lost);
}

void ServiceLink::WriteBytes(std::string_view) {
  throw RuntimeFailure("A telephony service takes no modem commands.", FailureKind::Other);
}

int ServiceLink::WaitingBytes() {
  Read();
  return 0;
}

}  // namespace vox
