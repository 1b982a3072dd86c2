#pragma once
// A mobile phone on its serial AT port (27.007) while a call is under way:
// what it says of itself (BUSY, NO CARRIER) and the call's state, asked with
// "AT+CLCC" on every tick of the status-row clock, read as events. A phone
// knows when the far end answers and keeps the call while it is timed;
// digits typed then go out one "AT+VTS" at a time as the phone answers each.
//
// The listing's answer is read on the next tick, when the next one is asked:
// the program wakes once a second for the clock anyway, and waking for the
// answer (and its echo) would make that three times. A phone that reports
// the call's state unasked (lines/phone/unasked_state.h) is not asked at
// all: its port wakes the line when it tells something.
//
// Made with the settings, it is the whole line, its commands and outcomes:
//   Prepare   Note "Preparing the modem...", "AT" (a refusal: Refused),
//             "AT+CMEE=2" and "AT+CLIP=1" (a refusal changes nothing), the
//             initialisation string only when the user changed it from the
//             landline default (a refusal noted on row 25); Prepared,
//             Refused, NotResponding or Cancelled (Esc: Restart, List in
//             the initialisation string)
//   Dial      "ATD<number>;" and up to 8 seconds for its answer: Dialled
//             (no wait), Cancelled (Esc: EndAttempt), or Refused after the
//             phone was asked whether it dials all the same
//   SendTones before the call is timed: one "AT+VTS" each, "~" a pause,
//             "|" WaitsForKey; once timed, queued; Acknowledged
//   HangUp, EndCall  "AT+CHUP" ("ATH" where it is refused): Acknowledged
//   MakeSureEnded  asks AT+CLCC and ends a call of ours still listed
//   HandOver  the call is timed from now: Acknowledged
//   Answer    "ATA": Acknowledged, or IncomingGone when it is not taken
//   Reject    as HangUp
//
// One made to watch for calls coming in (WatchIncoming) reads the port
// while no call of its own is under way: a ring tells Incoming with the
// caller, the caller giving up IncomingGone (lines/phone/incoming_rings.h).

#include <string>
#include <string_view>
#include <vector>

#include "calls/line.h"
#include "calls/phone_watch.h"
#include "lines/phone/incoming_rings.h"
#include "lines/phone/unasked_state.h"
#include "lines/serial/command_script.h"
#include "lines/serial/modem_link.h"
#include "platform/process/clock.h"
#include "settings/settings.h"

namespace vox {

class PhoneLine : public Line {
 public:
  // watch is the call's: the dial command starts it afresh. clock gives
  // the ticks the listings are asked on.
  PhoneLine(ModemLink& link, PhoneWatch& watch, Clock& clock)
      : link_(link), watch_(watch), clock_(clock), runner_(link, &watch_) {}
  // The whole line, its commands as the settings say.
  PhoneLine(ModemLink& link, const Settings& settings, Clock& clock)
      : link_(link),
        watch_(ownWatch_),
        clock_(clock),
        settings_(settings),
        runner_(link, &ownWatch_),
        idle_(true) {}
  // The same with the call's watch.
  PhoneLine(ModemLink& link, PhoneWatch& watch, const Settings& settings, Clock& clock)
      : link_(link),
        watch_(watch),
        clock_(clock),
        settings_(settings),
        runner_(link, &watch_),
        idle_(true) {}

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
  // SendTones: the digits queued for the timed call. A line made without
  // settings takes only these two, and throws for the others.
  void Send(const LineCommand& command, MonoTime now) override;

  const PhoneWatch& Watch() const { return watch_; }
  // From now on, while no call or command of its own is under way, the
  // port is read for calls coming in.
  void WatchIncoming() { watchesIncoming_ = true; }
  // What another reader took from the port meanwhile (the commands that ask
  // the phone to name its callers): its rings, told as Pump tells them.
  std::vector<LineEvent> Hear(std::string_view chunk, MonoTime now) {
    return rings_.Read(chunk, now);
  }

 private:
  std::vector<LineEvent> Look();
  bool Ends(const LineEvent& event) const;
  bool OnlyListingAwaited() const;
  void AskWhenDue(MonoTime now);
  void SendQueuedTone(MonoTime now);
  enum class Running { None, Prepare, Dial, Tones, Ending, Answer };
  void Start(Running what, Script script, MonoTime now);
  void Tell(LineEventKind kind, MonoTime now);
  std::vector<LineEvent> PumpCommand(MonoTime now);
  std::vector<LineEvent> PumpIncoming(MonoTime now);
  LineEvent Outcome(const ScriptEnd& end);
  Script Preparation() const;
  Script DialScript(const std::string& number);
  Script Tones(const std::string& tones) const;
  void AddEndListed(Script& script);
  void AddHangUp(Script& script);
  void NewCall();

  ModemLink& link_;
  PhoneWatch ownWatch_;
  PhoneWatch& watch_;
  Clock& clock_;
  std::optional<Settings> settings_;
  ScriptRunner runner_;
  Running running_ = Running::None;
  std::string refusal_;          // the dial's refusal, told once the phone was asked about the call
  std::vector<LineEvent> told_;  // told by Send, for the next Pump
  std::optional<MonoTime> toldAt_;
  MonoTime nextAsk_{};  // the tick at which the call is next listed (or its answer read)
  bool timed_ = false;
  bool over_ = false;  // the call ended or was answered: nothing more to ask until handed over
  // No call of its own yet or any more (before the dial, after its end):
  // nothing is asked and nothing pumped but a command's steps.
  bool idle_ = false;
  PhoneCallStatus toldStatus_ = PhoneCallStatus::Unknown;
  UnaskedStateReader unasked_;
  // The phone told the call's state unasked ("^CONN:"...): it is not polled.
  bool reportsUnasked_ = false;
  bool toldResult_ = false;
  bool watchesIncoming_ = false;
  IncomingRings rings_;
};

}  // namespace vox
