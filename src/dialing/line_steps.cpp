#include "dialing/line_steps.h"

#include "calls/call_result.h"
#include "dialing/dial_string.h"
#include "dialing/phone_call.h"
#include "lines/hayes/hayes_line.h"
#include "lines/phone/phone_line.h"

namespace vox {

namespace {

class LandlineSteps : public LineSteps {
 public:
  LineTraits Traits() const override { return {}; }

  std::unique_ptr<Line> Listen(DialContext& ctx, CallState& call) const override {
    return std::make_unique<HayesLine>(
        ctx.Link(),
        HayesLine::CallText{.response = call.modemResponse, .lastChunk = call.lastChunk});
  }

  PrepareResult Prepare(DialContext& ctx) const override { return PrepareModem(ctx); }

  DialCycleResult Dial(DialContext& ctx, CallState& call,
                       const std::string& number) const override {
    std::string firstAnswer;
    std::optional<WaitEnd> cutShort;
    const int dialWait = SendDialString(ctx, number, &firstAnswer, &cutShort);
    AppendResponse(call.modemResponse, firstAnswer);
    call.lastChunk = firstAnswer;
    // Esc or Enter in the wait for the modem between the parts of a split call.
    if (cutShort == WaitEnd::Esc) return DialCycleResult::ToRestart;
    if (cutShort == WaitEnd::Enter) return DialCycleResult::Taken;
    // Enter only ends the wait early; Esc leaves at once, without a hang-up
    // command: closing the port drops DTR.
    return WaitSeconds(ctx, dialWait) == WaitEnd::Esc ? DialCycleResult::ToRestart
                                                      : DialCycleResult::Dialled;
  }

  void Carry(DialContext& ctx, CallState& call, const LineCommand& command) const override {
    switch (command.kind) {
      case LineCommandKind::EndCall:
        if (ctx.hangUpSuppressed) return;
        [[fallthrough]];
      case LineCommandKind::HangUp: try { SendHangUp(ctx);
        } catch (const RuntimeFailure&) {
        }
        return;
      case LineCommandKind::SendTones:
        if (call.line) call.line->Send(command, ctx.devices().clock.Now());
        return;
      default: return;  // the taken call's hang-up is TakeCall's
    }
  }
};

class PhoneSteps : public LineSteps {
 public:
  LineTraits Traits() const override {
    return {.knowsAnswer = true, .keepsCall = true, .reportsIncoming = true};
  }

  std::unique_ptr<Line> Listen(DialContext& ctx, CallState& call) const override {
    return std::make_unique<PhoneLine>(ctx.Link(), call.phone, ctx.devices().clock);
  }

  PrepareResult Prepare(DialContext& ctx) const override { return PreparePhone(ctx); }

  DialCycleResult Dial(DialContext& ctx, CallState& call,
                       const std::string& number) const override {
    // A phone answers the dial at once and tells the call's state when asked:
    // there is no dial time to wait out.
    switch (DialByPhone(ctx, call, number)) {
      case PhoneDialResult::Dialled: return DialCycleResult::Dialled;
      case PhoneDialResult::Refused: return DialCycleResult::Refused;
      case PhoneDialResult::Cancelled: break;
    }
    // As Esc on the progress screen before the call started: "Returning to
    // the menu...", AT+CHUP, then the restart path.
    return DialCycleResult::Cancelled;
  }

  void Carry(DialContext& ctx, CallState& call, const LineCommand& command) const override {
    switch (command.kind) {
      // A phone keeps its call until told: "/H" does not leave it up, and
      // its call ends with AT+CHUP, never ATH0.
      case LineCommandKind::EndCall:
      case LineCommandKind::HangUp: HangUpPhone(ctx, call.phone); return;
      case LineCommandKind::SendTones:
        // One AT+VTS each: a dial command would start a call. Once the call
        // is timed they queue on the line instead.
        if (call.timed && call.line) call.line->Send(command, ctx.devices().clock.Now());
        else SendPhoneTones(ctx, call.phone, command.text);
        return;
      case LineCommandKind::HandOver:
        if (call.line) call.line->Send(command, ctx.devices().clock.Now());
        return;
      default: return;
    }
  }

  void MakeSureCallEnded(DialContext& ctx, CallState& call, bool farEnd) const override {
    // NO CARRIER said so of a call gone from the list: nothing left to end.
    if (farEnd && call.phone.status == PhoneCallStatus::Gone) return;
    EndListedPhoneCall(ctx, call.phone);
  }
};

}  // namespace

std::unique_ptr<LineSteps> MakeLineSteps(bool phone) {
  if (phone) return std::make_unique<PhoneSteps>();
  return std::make_unique<LandlineSteps>();
}

}  // namespace vox
