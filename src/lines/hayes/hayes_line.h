#pragma once
// The landline Hayes modem as a Line: its preparation before every dial,
// the dial command, the hang-up command and keypad tones as commands, each
// with the modem's own waits and answers; then its result words and the
// words it sends while it waits (RINGING, VOICE) as events. A landline
// modem cannot tell when the far end answers (the user says so with
// Enter), and it leaves the line to the handset when the call is taken.
//
// Commands and their outcomes:
//   Prepare   Note ("Preparing the modem...", " Modem refused ..."), then
//             Prepared, Refused, NotResponding or Cancelled (Esc: Restart
//             while it hangs up or takes its registers, List in the
//             initialisation string)
//   Dial      Dialled with the time to wait; at a bar WaitsForKey and its
//             notes; Cancelled (Esc: Restart, Enter: Talk) after the key
//   HangUp    the hang-up command (also with hang-up suppression on);
//   EndCall,  HandOver  the same unless hang-up suppression is on:
//             Acknowledged, or Cancelled (Restart) when Esc cut it short
//   SendTones "ATDT<digits>;" at once: Acknowledged
//   MakeSureEnded  nothing to end: Acknowledged

#include <optional>
#include <string>

#include "calls/line.h"
#include "lines/serial/command_script.h"
#include "lines/serial/modem_link.h"
#include "settings/settings.h"

namespace vox {

class HayesLine : public Line {
 public:
  // The call's response text and the latest chunk, kept by the call: the
  // dial command's first part (a calling-card call) may have brought their
  // start.
  struct CallText {
    std::string& response;
    std::string& lastChunk;
  };
  // A line that only reads the call's progress and sends tones (its other
  // commands run elsewhere).
  HayesLine(ModemLink& link, CallText text)
      : link_(link), response_(text.response), lastChunk_(text.lastChunk), runner_(link, nullptr) {}
  // The whole line: its commands as the settings and the "/H" option say.
  HayesLine(ModemLink& link, const Settings& settings, bool hangUpSuppressed)
      : link_(link),
        response_(ownResponse_),
        lastChunk_(ownLastChunk_),
        settings_(settings),
        hangUpSuppressed_(hangUpSuppressed),
        runner_(link, nullptr) {}
  HayesLine(ModemLink& link, CallText text, const Settings& settings, bool hangUpSuppressed)
      : link_(link),
        response_(text.response),
        lastChunk_(text.lastChunk),
        settings_(settings),
        hangUpSuppressed_(hangUpSuppressed),
        runner_(link, nullptr) {}

  LineTraits Traits() const override { return {}; }
  std::vector<int> WaitFds() const override;
  std::optional<MonoTime> NextWake() const override;
  // A command's steps and outcome while one runs; otherwise the result
  // words of what was read before, then what waits now (a result empties
  // the response text). Link failures are thrown (RuntimeFailure, kind
  // Lost when the modem has gone).
  std::vector<LineEvent> Pump(MonoTime now) override;
  // Starts a command (see above). A line made without settings takes only
  // SendTones, and throws for the others.
  void Send(const LineCommand& command, MonoTime now) override;

  const std::string& Response() const { return response_; }

 private:
  enum class Running { None, Prepare, Dial, HangUp };
  std::vector<LineEvent> LookAtWords();
  std::vector<LineEvent> Outcome(const ScriptEnd& end);
  void Start(Running what, Script script, MonoTime now);
  void Tell(LineEvent event, MonoTime now);

  ModemLink& link_;
  std::string ownResponse_, ownLastChunk_;
  std::string& response_;
  std::string& lastChunk_;
  std::string lastWord_;  // the latest word told, so that it is told once
  std::optional<Settings> settings_;
  bool hangUpSuppressed_ = false;
  ScriptRunner runner_;
  Running running_ = Running::None;
  int64_t dialSeconds_ = 0;
  std::vector<LineEvent> told_;  // told by Send, for the next Pump
  std::optional<MonoTime> toldAt_;
};

// The refusal window's text for a dial command the modem refused.
std::string DialRefusalText(std::string_view response);

}  // namespace vox
