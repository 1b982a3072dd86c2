#pragma once
// Watches the modem link's descriptor for as long as it lives, so that the
// program's one wait also wakes when modem data arrives. Only loops that read
// the modem on every pass and wait nowhere else hold one: unread data would
// wake every other wait (WaitSeconds, the hang-up command) at once.

#include "lines/serial/modem_link.h"
#include "platform/process/waiter.h"

namespace vox {

class LinkWatch : public ScopedWatch {
 public:
  LinkWatch(Waiter& waiter, const ModemLink& link) : ScopedWatch(waiter, link.WaitFd()) {}
};

}  // namespace vox
