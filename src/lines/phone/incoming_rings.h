#pragma once
// A call coming in while the phone has no call of ours: "RING", or
// "+CRING: VOICE" after AT+CRC=1, with every ring, and "+CLIP:" with the
// caller after AT+CLIP=1. The caller has given up when the phone says
// "NO CARRIER" or no ring has come for 8 seconds (phones ring every 3 to 5).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calls/line.h"
#include "platform/process/clock.h"

namespace vox {

class IncomingRings {
 public:
  // Takes what the phone sent at now: Incoming when it rang or named the
  // caller of a call ringing (the caller as known so far, "" when
  // withheld), IncomingGone when it said the caller gave up.
  std::vector<LineEvent> Read(std::string_view chunk, MonoTime now);
  // IncomingGone once no ring has come for the gap.
  std::vector<LineEvent> Check(MonoTime now);
  // When the ringing call counts as given up; nullopt: none rings.
  std::optional<MonoTime> GivenUpAt() const;

 private:
  void TakeLine(std::string_view line, MonoTime now, std::vector<LineEvent>& events);
  LineEvent Told() const;

  std::string partial_;  // a line not ended yet
  bool ringing_ = false;
  bool toTell_ = false;  // rang, or the caller became known, since Incoming was told
  MonoTime lastRing_{};
  std::string number_;
  std::string name_;
};

}  // namespace vox
