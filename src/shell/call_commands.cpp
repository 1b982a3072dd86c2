#include "shell/call_commands.h"

#include "dialing/call_progress.h"
#include "dialing/call_window.h"
#include "dialing/dial_cycle.h"
#include "dialing/list_call.h"
#include "dialing/take_call.h"
#include "records/end_call.h"
#include "records/status_line.h"
#include "screen/status_text.h"
#include "shell/dial_queue.h"
#include "shell/main_screen.h"

namespace vox {
namespace {

DialContext CallContext(Program& program) {
  DialContext ctx{program.kit, program.settings, program.state.cancelFlag};
  ctx.hangUpSuppressed = program.state.hangUpSuppressed;
  ctx.link = program.call.link.get();
  ctx.problemLines = &program.problemLines;
  ctx.drawVersionBox = [&kit = program.kit] { DrawVersionBox(kit); };
  // From the first read of the modem on, a link failure resumes the loop.
  ctx.beforeModemRead = [&traps = program.traps] { traps.Set(Trap::CallProgress); };
  return ctx;
}

void CloseLink(Program& program) { program.call.link.reset(); }

// The quick return after a call attempt. The call's traps no longer fit:
// a failure on the main screen comes back to the main screen, not into a
// call whose link is closed.
Route ReturnToList(Program& program) {
  program.traps.Set(Trap::MainScreen);
  return Route::QuickReturn;
}

// The next dial: the next marked entry when the call came from the dial
// queue (the one just tried keeps its mark), else the same number again.
Route NextAttempt(Program& program) {
  program.main.tryCounter += 1;
  if (program.main.servedMark == 0) return Route::DialCycle;
  DialQueue(program.state, program.main);
  return Route::CallAttempt;
}

Route RouteAfterProgress(Program& program, const ProgressEnd& end) {
  switch (end.exit) {
    case ProgressExit::TakeCall: return Route::TakeCall;
    case ProgressExit::EndCall: return Route::EndCall;
    case ProgressExit::Restart: return Route::RestartPath;
    case ProgressExit::NextAttempt: return NextAttempt(program);
    case ProgressExit::LeftToList: return ReturnToList(program);
    case ProgressExit::KeypadTones: return Route::KeypadTones;
  }
  return Route::RestartPath;
}

Route RunProgressLoop(Program& program) {
  DialContext ctx = CallContext(program);
  ProgressEnd end = RunCallProgress(ctx, program.call, program.callRecord);
  return RouteAfterProgress(program, end);
}

// The entry the dial queue chose, if the list has it.
const PhoneEntry* EntryBeingCalled(const Program& program) {
  int index = program.main.entryBeingCalled;
  if (index < 1 || index > program.list.count()) return nullptr;
  return &program.list.entries[static_cast<size_t>(index - 1)];
}

}  // namespace

Route BeginDialing(Program& program) {
  StartFreshCall(program.call);
  const PhoneEntry* entry = EntryBeingCalled(program);
  if (!entry) return ReturnToList(program);
  program.callRecord =
      ListCallRecord(*entry, program.main.entryBeingCalled, program.main.servedMark);
  if (!ComposeCallNumber(program.callRecord, program.settings)) {
    TellMacrosCutOff(program.kit);
    return ReturnToList(program);
  }
  DialContext ctx = CallContext(program);
  ShowCallWindow(ctx, program.callRecord);
  ShowTryLabel(program.kit.screen(), program.main.tryCounter, true);
  CloseLink(program);
  program.traps.Set(Trap::ModemPortMessage);
  if (!program.modem) throw RuntimeFailure("no modem port is configured");
  program.call.link =
      program.modem->OpenModemLink(program.settings.comPort, program.settings.baudRate);
  return Route::DialCycle;
}

Route RunDialCycle(Program& program) {
  DialContext ctx = CallContext(program);
  switch (DialCycle(ctx, program.callRecord, program.main.tryCounter)) {
    case DialCycleResult::Dialled: return Route::CallProgress;
    case DialCycleResult::ToRestart: return Route::RestartPath;
    case DialCycleResult::ToList:
      LeaveToList(ctx, program.call);
      return ReturnToList(program);
  }
  return Route::RestartPath;
}

Route ShowCallProgress(Program& program) {
  DialContext ctx = CallContext(program);
  ShowCallProgressTop(ctx, program.call);
  return RunProgressLoop(program);
}

Route ContinueCallProgress(Program& program) { return RunProgressLoop(program); }

Route ResumeCallProgress(Program& program) {
  if (!program.call.link) return Route::RestartPath;  // no call left to resume
  Devices& devices = program.devices;
  ShowStatusClock(devices.screen, devices.clock);
  devices.waiter.Wait(devices.clock.NextTickMs());
  return Route::CallProgressLoop;
}

// Sending touch tones from the keypad is not built yet: the key beeps and
// row 25 says so, and the call progress goes on.
Route SendKeypadTonesNotBuilt(Program& program) {
  program.kit.Beep();
  ShowStatusText(program.kit.screen(), 38, 2, "Keypad tones are not built yet.");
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

Route EndTheCall(Program& program) {
  program.traps.Set(Trap::RestartPath);
  CloseLink(program);
  EndCall(program.kit, program.callRecord, program.call.notesCursorLine);
  return Route::LogCall;
}

}  // namespace vox
