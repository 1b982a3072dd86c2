#include "dialing/take_call.h"

#include "dialing/call_window.h"
#include "dialing/modem_control.h"
#include "dialing/phone_call.h"
#include "records/call_timer.h"
#include "screen/background_pattern.h"
#include "screen/layout.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr int kTimerTextWidth = 43;

void ShowTimerWindow(ScreenKit& kit) {
  kit.DropWindow(WindowSlot::Menu);  // the call window stays on the screen as drawn
  kit.OpenWindow(WindowSlot::Menu, {kNoTitle, layout::kTimerWindow, attr::kWhiteOnBlue,
                                    WindowStyle{.border = Border::Double, .shadow = true}});
  kit.PrintInWindow("Press F5 to take notes.", 1, Centred{});
  kit.PrintInWindow("Press ESC when your call is done.", 2, Centred{});
}

void RecordStart(Clock& clock, CallRecord& record) {
  record.startTime = clock.TimeText();
  record.startDate = clock.DateText();
}

// The timer window and the status row of a taken call.
void ShowTimer(DialContext& ctx) {
  TextScreen& screen = ctx.kit.screen();
  ShowStatusText(screen, {.blankedCols = kTimerTextWidth, .textCol = 2}, "Call timer: OO:OO:OO  ");
  PaintPattern(screen, layout::kTimerArea);
  ShowTimerWindow(ctx.kit);
}

// A phone keeps the call, so its port stays open while the call is timed:
// the other side hanging up ends the call as Esc does, and Esc or Q ends it
// on the phone too. The call counts as started, so that a phone that goes
// away meanwhile leaves the timer running from the same start.
void TimeThePhoneCall(DialContext& ctx, CallState& call, CallRecord& record) {
  ShowTimer(ctx);
  if (!call.callStarted) RecordStart(ctx.devices().clock, record);
  call.callStarted = true;
  call.taken = TakenStage::Timed;
  call.notesCursorLine = 0;
  call.phone.result = CallResult::None;
  CallTimerHooks hooks;
  hooks.otherSideGone = [&] { return PhoneCallEnded(ctx, call.phone); };
  // With keypad tones on, digits typed while the call is timed go out as
  // tones at once: the call is taken as soon as it is answered, before a
  // voice menu asks for anything.
  if (ctx.settings.options.keypadTones)
    hooks.digit = [&](char digit) { call.phone.toneQueue += digit; };
  hooks.wakeFd = ctx.Link().WaitFd();
  const bool otherSideGone = RunCallTimer(ctx.kit, record, call.notesCursorLine, hooks);
  if (!otherSideGone) HangUpPhone(ctx, call.phone);
  // NO CARRIER said so; a call the phone still lists is ended all the same.
  else if (call.phone.status != PhoneCallStatus::Gone) EndListedPhoneCall(ctx, call.phone);
  ctx.link = nullptr;
  call.link.reset();
}

// From the closed link to the end of the timer loop.
void TimeTheCall(DialContext& ctx, CallState& call, CallRecord& record) {
  ctx.link = nullptr;
  call.link.reset();  // drops DTR; the handset keeps the line
  ShowTimer(ctx);
  if (!call.callStarted) RecordStart(ctx.devices().clock, record);
  call.taken = TakenStage::Timed;
  call.notesCursorLine = 0;
  RunCallTimer(ctx.kit, record, call.notesCursorLine);
}

}  // namespace

TakeResult TakeCall(DialContext& ctx, CallState& call, CallRecord& record) {
  if (ctx.phoneMode && ctx.link) {
    // No hang-up command: on a phone it would end the call the user takes.
    TimeThePhoneCall(ctx, call, record);
    return TakeResult::Ended;
  }
  // A modem that went away has nothing to hang up.
  if (!ctx.hangUpSuppressed && ctx.link) {
    try {
      SendHangUp(ctx);
    } catch (const RuntimeFailure& failure) {
      // Gone just as Enter was pressed: the user talks on the handset all
      // the same, so the call is timed; the beep tells the modem is gone.
      if (!LinkLost(failure)) throw;
      ctx.kit.Beep();
      ctx.cancelFlag = false;
    }
    if (ctx.cancelFlag) return TakeResult::ToRestart;
  }
  TimeTheCall(ctx, call, record);
  return TakeResult::Ended;
}

CallRecord IncomingCallRecord() {
  CallRecord call;
  call.label = "Incoming call";
  call.number = "Incoming call";
  return call;
}

void StartIncomingCall(DialContext& ctx, CallState& call, CallRecord& record) {
  StartFreshCall(call);
  record = IncomingCallRecord();
  ShowCallWindow(ctx, record);
  TimeTheCall(ctx, call, record);
}

}  // namespace vox
