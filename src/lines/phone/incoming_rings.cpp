/*
 * Joins the phone's bytes into lines, across chunks if need be, and keeps from them whether a call
 * rings, its caller and the time of the last ring. Read tells the caller; Check, measuring from
 * that ring, tells when the ringing has stopped.
 */
#include "lines/phone/incoming_rings.h"

#include "lines/phone/clip_line.h"

namespace vox {

namespace {

constexpr std::chrono::milliseconds kRingGap{8000};
constexpr size_t kLineLimit = 100;

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

LineEvent Gone() {
  LineEvent event;
  event.kind = LineEventKind::IncomingGone;
  return event;
}

}  // namespace

LineEvent IncomingRings::Told() const {
  LineEvent event;
  event.kind = LineEventKind::Incoming;
  event.number = number_;
  event.name = name_;
  return event;
}

void IncomingRings::TakeLine(std::string_view line, MonoTime now, std::vector<LineEvent>& events) {
  if (line == "RING" || StartsWith(line, "+CRING: VOICE")) {
    ringing_ = true;
    toTell_ = true;
    lastRing_ = now;
  } else if (StartsWith(line, "+CLIP:")) {
    const ClipCaller caller = ReadClipLine(line);
    number_ = caller.number;
    name_ = caller.name;
    // A caller named while nothing rings is only kept, for the next ring to tell.
    toTell_ = toTell_ || ringing_;
  } else if (line == "NO CARRIER" && ringing_) {  // some phones say so when the caller gives up
    // A ring and its end in one chunk are told in that order.
    if (toTell_) events.push_back(Told());
    events.push_back(Gone());
    ringing_ = false;
    toTell_ = false;
  }
}

std::vector<LineEvent> IncomingRings::Read(std::string_view chunk, MonoTime now) {
  std::vector<LineEvent> events;
  for (char c : chunk) {
    if (c == '\r' || c == '\n') {
      if (!partial_.empty()) TakeLine(partial_, now, events);
      partial_.clear();
    } else if (partial_.size() < kLineLimit) {
      partial_ += c;
    }
  }
  // Held until the chunk's end, so that "RING" and "+CLIP:" read together make one Incoming.
  if (toTell_) events.push_back(Told());
  toTell_ = false;
  return events;
}

std::vector<LineEvent> IncomingRings::Check(MonoTime now) {
  // A ring at 10 s is given up at 18 s exactly, so a wake at GivenUpAt's time finds it gone.
  if (!ringing_ || now < lastRing_ + kRingGap) return {};
  ringing_ = false;
  return {Gone()};
}

std::optional<MonoTime> IncomingRings::GivenUpAt() const {
  if (!ringing_) return std::nullopt;
  return lastRing_ + kRingGap;
}

}  // namespace vox
