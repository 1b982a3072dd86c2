#pragma once
// The landline Hayes modem while a call is dialled: its result words and the
// words it sends while it waits (RINGING, VOICE), read from the serial link
// as events. A landline modem cannot tell when the far end answers (the user
// says so with Enter), and it leaves the line to the handset when the call
// is taken.
//
// The modem's preparation, the dial command and the hang-up command show on
// the screen as they go and wait out the modem's own time, so the dialing
// layer runs them over the same link (dialing/line_steps.h); this line reads
// and sends tones.

#include <string>

#include "calls/line.h"
#include "lines/serial/modem_link.h"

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
  HayesLine(ModemLink& link, CallText text)
      : link_(link), response_(text.response), lastChunk_(text.lastChunk) {}

  LineTraits Traits() const override { return {}; }
  std::vector<int> WaitFds() const override;
  std::optional<MonoTime> NextWake() const override { return std::nullopt; }
  // The result words of what was read before, then what waits now; a result
  // empties the response text. Link failures are thrown (RuntimeFailure,
  // kind Lost when the modem has gone).
  std::vector<LineEvent> Pump(MonoTime now) override;
  // SendTones: the modem, still in command mode after its dial command
  // ended with ";", sends the digits of "ATDT<digits>;" as tones. Other
  // commands are the dialing layer's steps; a line asked for them throws.
  void Send(const LineCommand& command, MonoTime now) override;

 private:
  std::vector<LineEvent> LookAtWords();

  ModemLink& link_;
  std::string& response_;
  std::string& lastChunk_;
  std::string lastWord_;  // the latest word told, so that it is told once
};

// The refusal window's text for a dial command the modem refused.
std::string DialRefusalText(std::string_view response);

}  // namespace vox
