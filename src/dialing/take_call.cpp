#include "dialing/take_call.h"

#include "dialing/call_progress.h"
#include "dialing/call_window.h"
#include "dialing/modem_control.h"
#include "records/call_notes.h"
#include "records/call_timer.h"
#include "records/status_line.h"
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

// The timer window and the status row of a taken call.
void ShowTimer(DialContext& ctx) {
  TextScreen& screen = ctx.kit.screen();
  ShowStatusText(screen, {.blankedCols = kTimerTextWidth, .textCol = 2}, "Call timer: OO:OO:OO  ");
  PaintPattern(screen, layout::kTimerArea);
  ShowTimerWindow(ctx.kit);
}

// " Press a key when ready.": tones after the number stopped at a bar.
void ShowWaitForKey(TextScreen& screen) {
  ShowStatusText(screen, {.blankedCols = kTimerTextWidth}, " Press a key when ready.");
}

// A line that keeps the call (a phone) keeps it while it is timed, its port
// open: the other side hanging up ends the call as Esc does, and Esc or Q
// end it on the line too. The call counts as started, so that a line that
// goes away meanwhile leaves the timer running from the same start.
void TimeTheKeptCall(DialContext& ctx, CallState& call, CallRecord& record) {
  Devices& devices = ctx.devices();
  ShowTimer(ctx);
  if (!call.session || !call.line) StartCallSession(ctx, call);  // a call that came in
  CallSession& session = *call.session;
  Line& line = *call.line;
  for (const CallEffect& effect : session.StartTimed(devices.clock.Now()))
    if (effect.kind == CallEffect::Kind::CallStarted && !call.callStarted)
      StartCallRecord(devices.clock, record);
  call.callStarted = true;
  call.timed = true;
  call.taken = TakenStage::Timed;
  call.notesCursorLine = 0;
  CarryCommand(ctx, call, {LineCommandKind::HandOver, ""});
  // A serial line is there while its link is; a line driven by commands
  // until it says it is lost.
  bool lineThere = ctx.link || (call.line && !call.link);
  bool waitingForKey = false;  // the tones stopped at a bar: the next key goes on
  for (bool over = false; !over;) {
    ShowStatusClock(devices.screen, devices.clock);
    if (!waitingForKey) UpdateCallTimer(devices.screen, devices.clock, record);
    if (lineThere) {  // a line gone meanwhile: the timer goes on without it
      for (const LineEvent& event : line.Pump(devices.clock.Now())) {
        if (event.kind == LineEventKind::Lost) lineThere = false;
        if (event.kind == LineEventKind::WaitsForKey) {
          waitingForKey = true;
          ShowWaitForKey(devices.screen);
        }
        for (const CallEffect& effect : session.OnLineEvent(event, devices.clock.Now()))
          over = over || effect.kind == CallEffect::Kind::Ended;
      }
    }
    if (over) {  // the other side hung up
      MakeSureCallEnded(ctx, call, true);
      break;
    }
    std::optional<KeyEvent> key = devices.keyboard.ReadKey();
    if (!key) {
      SleepForCall(devices, lineThere ? &line : nullptr, std::nullopt);
      continue;
    }
    if (waitingForKey) {  // the key is used up: the tones go on
      waitingForKey = false;
      ShowTimer(ctx);
      CarryCommand(ctx, call, {LineCommandKind::Proceed, ""});
      continue;
    }
    for (const CallEffect& effect :
         session.OnKey(CallKeyOf(*key), static_cast<char>(key->code), devices.clock.Now())) {
      if (effect.kind == CallEffect::Kind::OpenNotes)
        EditNotes(ctx.kit, kTimerNotesTitle, record, call.notesCursorLine);
      if (effect.kind == CallEffect::Kind::Command && lineThere)
        CarryCommand(ctx, call, effect.command);
      if (effect.kind == CallEffect::Kind::Ended) over = true;
    }
  }
  ctx.link = nullptr;
  call.CloseLink();
}

// From the closed link to the end of the timer loop.
void TimeTheCall(DialContext& ctx, CallState& call, CallRecord& record) {
  ctx.link = nullptr;
  call.CloseLink();  // drops DTR; the handset keeps the line
  ShowTimer(ctx);
  if (!call.callStarted) StartCallRecord(ctx.devices().clock, record);
  call.taken = TakenStage::Timed;
  call.notesCursorLine = 0;
  RunCallTimer(ctx.kit, record, call.notesCursorLine);
}

}  // namespace

TakeResult TakeCall(DialContext& ctx, CallState& call, CallRecord& record) {
  if ((call.line && !call.link) || (ctx.serialPhone && ctx.link)) {
    // No hang-up command: on a phone it would end the call the user takes.
    TimeTheKeptCall(ctx, call, record);
    return TakeResult::Ended;
  }
  // A modem that went away has nothing to hang up.
  if (!ctx.hangUpSuppressed && ctx.link) {
    bool escaped = false;
    try {
      escaped = SendHangUp(ctx).escaped;
    } catch (const RuntimeFailure& failure) {
      // Gone just as Enter was pressed: the user talks on the handset all
      // the same, so the call is timed; the beep tells the modem is gone.
      if (!LinkLost(failure)) throw;
      ctx.kit.Beep();
    }
    if (escaped) return TakeResult::ToRestart;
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
