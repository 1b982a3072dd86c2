#include "shell/call_commands.h"

#include "calls/number_composition.h"
#include "dialing/call_progress.h"
#include "dialing/call_window.h"
#include "dialing/dial_cycle.h"
#include "dialing/incoming_call.h"
#include "dialing/keypad_tones.h"
#include "dialing/list_call.h"
#include "dialing/manual_dial.h"
#include "dialing/modem_control.h"
#include "dialing/take_call.h"
#include "platform/process/stop_requested.h"
#include "platform/text/charset_conversion.h"
#include "records/call_timer.h"
#include "records/end_call.h"
#include "records/status_line.h"
#include "shell/dial_queue.h"
#include "shell/idle_phone.h"
#include "shell/log_commands.h"
#include "shell/main_screen.h"

namespace vox {
namespace {

DialContext CallContext(Program& program) {
  DialContext ctx{program.kit, program.settings};
  ctx.hangUpSuppressed = program.state.hangUpSuppressed;
  ctx.steps = program.lineSteps.get();
  ctx.link = program.call.link.get();
  ctx.problemLines = &program.problemLines;
  ctx.tryCounter = program.main.tryCounter;
  return ctx;
}

void CloseLink(Program& program) { program.call.CloseLink(); }

// The quick return after a call attempt. The link is closed (it may still be
// open from the entry tried before, when the dial queue moved on to one that
// cannot be dialled). The call's traps no longer fit: a failure on the main
// screen comes back to the main screen, not into a call whose link is closed.
Route ReturnToList(Program& program) {
  CloseLink(program);
  program.traps.Set(Trap::MainScreen);
  return Route::QuickReturn;
}

// The next dial: the next marked entry when the call came from the dial
// queue (the one just tried keeps its mark), else the same number again.
// The call's own queue mark says so, not the served mark: a number typed by
// hand after a queued attempt was left is redialled itself.
Route NextAttempt(Program& program) {
  program.main.tryCounter += 1;
  if (program.callRecord.queueMark == 0) return Route::DialCycle;
  DialQueue(program.state, program.main);
  return Route::CallAttempt;
}

Route RouteAfterProgress(Program& program, const ProgressEnd& end) {
  switch (end.exit) {
    // Taking the call is this handler's too: the timer follows at once.
    case ProgressExit::TakeCall: return TakeTheCall(program);
    case ProgressExit::EndCall: return Route::EndCall;
    case ProgressExit::Restart: return Route::RestartPath;
    case ProgressExit::NextAttempt: return NextAttempt(program);
    case ProgressExit::LeftToList: return ReturnToList(program);
    case ProgressExit::Refused: return Route::ModemRefused;
  }
  return Route::RestartPath;
}

Route RunProgressLoop(Program& program) {
  DialContext ctx = CallContext(program);
  ProgressEnd end = ContinueCallProgress(ctx, program.call, program.callRecord);
  return RouteAfterProgress(program, end);
}

// The entry the dial queue chose, if the list has it.
const PhoneEntry* EntryBeingCalled(const Program& program) {
  int index = program.main.entryBeingCalled;
  if (index < 1 || index > program.list.count()) return nullptr;
  return &program.list.entries[static_cast<size_t>(index - 1)];
}

// The call attempt for the current call, its number already composed: the
// call window, and the modem link opened for the dial cycle.
Route OpenCallAttempt(Program& program) {
  DialContext ctx = CallContext(program);
  ShowCallWindow(ctx, program.callRecord);
  ShowTryLabel(program.kit.screen(), program.main.tryCounter, true);
  CloseLink(program);
  program.traps.Set(Trap::ModemPortMessage);
  // A line driven by commands may be open already, waiting for calls to
  // come in; in phone mode the port may be.
  program.call.line = TakeIdleLine(program);
  try {
    if (!program.call.line && program.lineOpener)
      program.call.line = program.lineOpener->OpenLine(program.settings);
  } catch (const LineUnavailable& unavailable) {
    program.call.refusal = unavailable.what();
    return Route::ModemRefused;
  }
  if (program.call.line) return Route::DialCycle;
  if (!program.modem) throw RuntimeFailure("no modem port is configured");
  program.call.link = TakeIdlePhone(program);
  try {
    if (!program.call.link)
      program.call.link = program.modem->OpenModemLink(
          {.number = program.settings.portNumber, .bitsPerSecond = program.settings.bitsPerSecond});
  } catch (const LineUnavailable& unavailable) {
    program.call.refusal = unavailable.what();
    return Route::ModemRefused;
  }
  if (program.call.link->DsrDown()) {
    ctx.link = program.call.link.get();
    AskModemReady(ctx);
  }
  return Route::DialCycle;
}

}  // namespace

Route BeginDialing(Program& program) {
  // The link of the entry the dial queue moved on from: closed before
  // anything else, whichever way this attempt goes.
  CloseLink(program);
  StartFreshCall(program.call);
  const PhoneEntry* entry = EntryBeingCalled(program);
  if (!entry) return ReturnToList(program);
  program.callRecord = ListCallRecord(
      *entry, {.entryIndex = program.main.entryBeingCalled, .queueMark = program.main.servedMark});
  if (!ComposeCallNumber(program.callRecord, program.settings)) {
    TellMacrosCutOff(program.kit);
    return ReturnToList(program);
  }
  return OpenCallAttempt(program);
}

Route DialANumberManually(Program& program) {
  DialContext ctx = CallContext(program);
  ManualDial typed = DialManually(ctx, program.state.lastTypedNumber);
  if (!typed.dial) return ReturnToList(program);
  StartFreshCall(program.call);
  program.callRecord = typed.call;  // composed already: the attempt does not compose again
  return OpenCallAttempt(program);
}

// A dial on a line driven by commands: the session prepares the line and
// dials, then the progress screen, all from the one wait. A failure from
// here on resumes the loop, as on the progress screen.
Route DialOnTheLine(Program& program) {
  program.traps.Set(Trap::CallProgress);
  DialContext ctx = CallContext(program);
  CallRecord& call = program.callRecord;
  call.number = RemoveIgnoredFromCall(call.number, program.settings.ignoreNumbers, call.cardUsed);
  return RouteAfterProgress(program, RunLineCall(ctx, program.call, call));
}

Route RunDialCycle(Program& program) {
  if (program.call.ByCommands()) return DialOnTheLine(program);
  DialContext ctx = CallContext(program);
  switch (DialCycle(ctx, program.call, program.callRecord, program.main.tryCounter)) {
    case DialCycleResult::Dialled: return Route::CallProgress;
    case DialCycleResult::Taken: return Route::TakeCall;
    case DialCycleResult::ToRestart:
    case DialCycleResult::Cancelled: return Route::RestartPath;
    case DialCycleResult::Refused: program.call.refusal = ctx.refusal; return Route::ModemRefused;
    case DialCycleResult::ToList: LeaveToList(ctx, program.call); return ReturnToList(program);
  }
  return Route::RestartPath;
}

Route ShowCallProgress(Program& program) {
  // From the progress screen on, a failure of the line resumes its loop.
  program.traps.Set(Trap::CallProgress);
  DialContext ctx = CallContext(program);
  ProgressEnd end = RunCallProgress(ctx, program.call, program.callRecord);
  return RouteAfterProgress(program, end);
}

Route ContinueCallProgress(Program& program) { return RunProgressLoop(program); }

Route ResumeCallProgress(Program& program) {
  if (!program.call.link && !program.call.line) return Route::RestartPath;  // no call left
  Devices& devices = program.devices;
  ShowStatusClock(devices.screen, devices.clock);
  devices.waiter.Wait(devices.clock.NextTickMs());
  return Route::CallProgressLoop;
}

Route TakeTheCall(Program& program) {
  program.traps.Set(Trap::RestartPath);
  DialContext ctx = CallContext(program);
  switch (TakeCall(ctx, program.call, program.callRecord)) {
    case TakeResult::Ended: return Route::EndCall;
    case TakeResult::ToRestart: return Route::RestartPath;
  }
  return Route::RestartPath;
}

Route TimeIncomingCall(Program& program) {
  program.traps.Set(Trap::RestartPath);
  CloseLink(program);
  DialContext ctx = CallContext(program);
  StartIncomingCall(ctx, program.call, program.callRecord);
  return Route::EndCall;
}

Route OfferTheIncomingCall(Program& program) {
  program.traps.Set(Trap::RestartPath);
  IdlePhone& idle = program.idlePhone;
  if (!idle.line) return Route::MainScreenReentry;
  DialContext ctx = CallContext(program);
  ctx.link = idle.link.get();
  const int entry = MatchCaller(program.list, idle.ring.number, program.settings);
  const std::string caller = CallerText(program.list, entry, idle.ring.number, idle.ring.name);
  const IncomingEnd end = OfferLineCall(ctx, *idle.line, idle.ring, caller);
  // The window stood over the list: the restart path draws it all again.
  if (end != IncomingEnd::Answered) return Route::RestartPath;
  StartFreshCall(program.call);
  program.callRecord = AnsweredCallRecord(program.list, entry, idle.ring.number, idle.ring.name);
  // A serial phone's call goes on over its port, read by the call's own steps.
  if (idle.link) idle.line.reset();
  program.call.link = std::move(idle.link);
  program.call.line = std::move(idle.line);
  ctx.link = program.call.link.get();
  ShowCallWindow(ctx, program.callRecord);
  return Route::TakeCall;
}

Route TellModemRefused(Program& program) {
  CloseLink(program);  // the user is to change the settings: the port is free meanwhile
  ShowModemRefusal(program.kit, program.call.refusal);
  return Route::RestartPath;
}

Route ReleaseLostModem(Program& program) {
  CloseLink(program);
  program.idlePhone.Close();
  program.kit.Beep();
  // A call started with keypad tones is being timed: the user may still be
  // talking on the handset, so its timer goes on without the modem.
  const std::string said = std::exchange(program.state.lostLineText, std::string());
  if (program.call.callStarted) return Route::TakeCall;
  // A line that says why it went away (a SIP phone program that ended, a
  // service's phone gone) is told in its words.
  if (!said.empty()) ShowModemRefusal(program.kit, said);
  else ShowModemErrorLine(program.kit);
  return Route::RestartPath;
}

Route EndTheCall(Program& program) {
  program.traps.Set(Trap::RestartPath);
  CloseLink(program);
  program.call.taken = TakenStage::Ended;
  EndCall(program.kit, program.callRecord, program.call.notesCursorLine);
  return Route::LogCall;
}

bool IsCallRoute(Route route) {
  switch (route) {
    case Route::CallAttempt:
    case Route::DialCycle:
    case Route::CallProgress:
    case Route::CallProgressLoop:
    case Route::CallProgressResume:
    case Route::TakeCall:
    case Route::IncomingCall:
    case Route::EndCall: return true;
    default: return false;
  }
}

namespace {

// The way out of the line that Esc would take: a phone's call ended on the
// phone; a landline attempt hung up (also with "/H", as "Returning to the
// menu..." does), a started one unless "/H". A taken landline call has no
// line left: the modem hung up when it was taken.
void EndOnTheLine(Program& program, bool taken) {
  if (!program.call.link && !program.call.ByCommands()) return;
  DialContext ctx = CallContext(program);
  // A started call ends as Esc ends it (hang-up suppression may leave a
  // landline modem's command out); an attempt is hung up whatever the options.
  const LineCommandKind end = taken ? LineCommandKind::EndCall : LineCommandKind::HangUp;
  try {
    CarryCommand(ctx, program.call, {end, ""});  // a line gone has nothing left to end
  } catch (const StopRequested&) {               // a second signal: no more waiting
  }
}

}  // namespace

Route RejectCallForStop(Program& program) {
  program.devices.waiter.TakeStop();
  IdlePhone& idle = program.idlePhone;
  if (!idle.Open()) return Route::Exit;  // the phone went away: nothing rings on
  DialContext ctx = CallContext(program);
  ctx.link = idle.link.get();
  try {
    if (idle.line) RejectLineCall(ctx, *idle.line, idle.ring);
  } catch (const StopRequested&) {   // a second signal: no more waiting
  } catch (const RuntimeFailure&) {  // a line gone has nothing left ringing
  }
  return Route::Exit;
}

Route EndCallForStop(Program& program) {
  program.devices.waiter.TakeStop();
  CallState& call = program.call;
  const bool taken = call.taken != TakenStage::None || call.callStarted;
  EndOnTheLine(program, taken);
  CloseLink(program);
  if (!taken) return Route::Exit;
  // An ended call keeps the length its final notes window shows.
  if (call.taken != TakenStage::Ended)
    UpdateCallTimer(program.devices.screen, program.devices.clock, program.callRecord);
  call.taken = TakenStage::None;
  call.callStarted = false;
  LogCallOnStop(program);
  return Route::Exit;
}

}  // namespace vox
