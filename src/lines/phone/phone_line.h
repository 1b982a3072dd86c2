#pragma once
// A mobile phone on its serial AT port (27.007) while a call is under way:
// what it says of itself (BUSY, NO CARRIER) and the call's state, asked with
// "AT+CLCC" on every tick of the status-row clock, read as events. A phone
// knows when the far end answers and keeps the call while it is timed;
// digits typed then go out one "AT+VTS" at a time as the phone answers each.
//
// The listing's answer is read on the next tick, when the next one is asked:
// the program wakes once a second for the clock anyway, and waking for the
// answer (and its echo) would make that three times.
//
// Its preparation, the dial command, the hang-up and the tones sent before
// the call is timed wait for the phone's answers on the screen, so the
// dialing layer runs them over the same link (dialing/line_steps.h).

#include <string>

#include "calls/line.h"
#include "calls/phone_watch.h"
#include "lines/serial/modem_link.h"
#include "platform/process/clock.h"

namespace vox {

class PhoneLine : public Line {
 public:
  // watch is the call's: the dial command starts it afresh. clock gives
  // the ticks the listings are asked on.
  PhoneLine(ModemLink& link, PhoneWatch& watch, Clock& clock)
      : link_(link), watch_(watch), clock_(clock) {}

  LineTraits Traits() const override;
  // The port, except while only a listing's answer is awaited: that is read
  // on the next tick.
  std::vector<int> WaitFds() const override;
  // The next tick while the call is listed, or when an unanswered tone is
  // given up.
  std::optional<MonoTime> NextWake() const override;
  // The state told as it changes (Dialling, Ringing, Answered, a word that
  // ended the call), then the next tone or listing sent when due. Link
  // failures are thrown (RuntimeFailure, kind Lost when the phone has gone).
  std::vector<LineEvent> Pump(MonoTime now) override;
  // HandOver: the call is timed from now (an earlier word no longer counts);
  // SendTones: the digits queued for the timed call. Other commands are the
  // dialing layer's steps; a line asked for them throws.
  void Send(const LineCommand& command, MonoTime now) override;

 private:
  std::vector<LineEvent> Look();
  bool Ends(const LineEvent& event) const;
  bool OnlyListingAwaited() const;
  void AskWhenDue(MonoTime now);
  void SendQueuedTone(MonoTime now);

  ModemLink& link_;
  PhoneWatch& watch_;
  Clock& clock_;
  MonoTime nextAsk_{};  // the tick at which the call is next listed (or its answer read)
  bool timed_ = false;
  bool over_ = false;  // the call ended or was answered: nothing more to ask until handed over
  PhoneCallStatus toldStatus_ = PhoneCallStatus::Unknown;
  bool toldResult_ = false;
};

}  // namespace vox
