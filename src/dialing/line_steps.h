#pragma once
// The steps of a serial line that show on the screen and wait out the modem's
// or the phone's own time: its preparation before every dial, the dial
// command, the hang-ups and the tones sent before a call is timed. One
// implementation per kind of line (the landline modem, the phone), chosen
// once at start-up; the call road asks it, never which kind it is. What the
// line tells meanwhile is read by its Line (src/lines/).

#include <memory>

#include "calls/line.h"
#include "dialing/call_state.h"
#include "dialing/dial_context.h"
#include "dialing/modem_control.h"
#include "records/call_record.h"

namespace vox {

enum class DialCycleResult {
  Dialled,    // on to the call progress
  ToRestart,  // Esc while the modem hung up or took its registers, or in the dial wait
  ToList,     // Esc while the modem took its initialisation string
  Refused,    // the modem refused the hang-up command or the initialisation string: ctx.refusal
  Cancelled,  // Esc while a phone dialled: the attempt ends as Esc on the progress screen ends it
  Taken,      // Enter while the modem dialled the first part of a split call: the user talks
};

class LineSteps {
 public:
  virtual ~LineSteps() = default;

  virtual LineTraits Traits() const = 0;
  // The line's events over the call's open link (ctx.Link()).
  virtual std::unique_ptr<Line> Listen(DialContext& ctx, CallState& call) const = 0;
  // Before every dial: a modem's hang-up, registers and initialisation
  // string, or a phone's questions.
  virtual PrepareResult Prepare(DialContext& ctx) const = 0;
  // The dial command for number (its numbers to ignore taken out), and the
  // time it dials waited out.
  virtual DialCycleResult Dial(DialContext& ctx, CallState& call,
                               const std::string& number) const = 0;
  // A command of the call session carried out on the screen's time: the
  // hang-ups, tones before the call is timed, handing the call over. A link
  // that fails while a hang-up is written does not stop the way out.
  virtual void Carry(DialContext& ctx, CallState& call, const LineCommand& command) const = 0;
  // The call was left for a result, or the far end hung up (farEnd): a line
  // that may still hold the call makes sure it ends (a phone that still
  // lists it is told to end it). Nothing for a line that cannot hold one.
  virtual void MakeSureCallEnded(DialContext& /*ctx*/, CallState& /*call*/, bool /*farEnd*/) const {
  }
};

// The steps of the landline Hayes modem, or of a phone on its AT port.
std::unique_ptr<LineSteps> MakeLineSteps(bool phone);

}  // namespace vox
