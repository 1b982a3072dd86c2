#include "dialing/take_call.h"

#include "dialing/call_window.h"
#include "dialing/modem_control.h"
#include "records/call_timer.h"
#include "screen/background_pattern.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr int kTimerTextWidth = 43;

void ShowTimerWindow(ScreenKit& kit) {
  kit.DropWindow(slot::kMenu);  // the call window stays on the screen as drawn
  kit.OpenWindow(slot::kMenu, "", 18, 5, 37, 4, attr::kWhiteOnBlue,
                 style::kDoubleBorder + style::kShadow);
  kit.PrintInWindow("Press F5 to take notes.", 1, kCentre);
  kit.PrintInWindow("Press ESC when your call is done.", 2, kCentre);
}

// From the closed link to the end of the timer loop.
void TimeTheCall(DialContext& ctx, CallState& call, CallRecord& record) {
  ctx.link = nullptr;
  call.link.reset();  // drops DTR; the handset keeps the line
  TextScreen& screen = ctx.kit.screen();
  ShowStatusText(screen, kTimerTextWidth, 2, "Call timer: OO:OO:OO  ");
  PaintPattern(screen, 17, 1, 48, 8);
  ShowTimerWindow(ctx.kit);
  if (!call.callStarted) {
    Clock& clock = ctx.devices().clock;
    record.startTime = clock.TimeText();
    record.startDate = clock.DateText();
  }
  call.notesCursorLine = 0;
  RunCallTimer(ctx.kit, record, call.notesCursorLine);
}

}  // namespace

TakeResult TakeCall(DialContext& ctx, CallState& call, CallRecord& record) {
  if (!ctx.hangUpSuppressed) {
    SendHangUp(ctx);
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
