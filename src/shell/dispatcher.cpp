#include "shell/dispatcher.h"

#include <new>
#include <system_error>
#include <utility>

#include "core/failure.h"
#include "dialing/modem_control.h"
#include "platform/files/file_identity.h"
#include "platform/process/stop_requested.h"
#include "platform/serial/lock_file.h"
#include "shell/call_commands.h"
#include "shell/list_commands.h"
#include "shell/list_guard.h"
#include "shell/log_commands.h"
#include "shell/main_screen.h"
#include "shell/options_menu.h"
#include "shell/problem_screens.h"
#include "shell/quick_return.h"
#include "shell/restart_path.h"
#include "shell/settings_commands.h"
#include "shell/shutdown.h"
#include "shell/start_up.h"

namespace vox {
namespace {

// A recovery point that fails again at once, time after time, would keep the
// program turning without the user seeing anything: after this many failures
// with no command completed in between the missing-files screen ends the run.
constexpr int kFailuresInARowLimit = 100;

bool IsProblemScreen(Route route) {
  return route == Route::NotEnoughMemoryScreen || route == Route::MissingFilesScreen ||
         route == Route::DiskFullScreen;
}

// The ways back to the main screen. A recovery runs through them, so their
// completing says nothing of whether the program gets anywhere; any other
// route completing means a command (or the main screen's wait) went through.
bool IsReturnPath(Route route) {
  switch (route) {
    case Route::StartUp:
    case Route::RestartPath:
    case Route::ListReload:
    case Route::QuickReturn:
    case Route::MainScreenFull:
    case Route::SampleList: return true;
    default: return false;
  }
}

// Counts the routes dispatched and the handlers running now.
class DepthGuard {
 public:
  explicit DepthGuard(DispatchStats& stats) : stats_(stats) {
    ++stats_.passes;
    if (++stats_.depth > stats_.maxDepth) stats_.maxDepth = stats_.depth;
  }
  ~DepthGuard() { --stats_.depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  DispatchStats& stats_;
};

}  // namespace

Route RouteForTrap(Trap trap) {
  switch (trap) {
    case Trap::NotEnoughMemoryScreen: return Route::NotEnoughMemoryScreen;
    case Trap::MissingFilesScreen: return Route::MissingFilesScreen;
    case Trap::DiskFullScreen: return Route::DiskFullScreen;
    case Trap::ConfigureDialog: return Route::ConfigureDialog;
    case Trap::SampleList: return Route::SampleList;
    case Trap::MainScreen: return Route::MainScreenFull;
    case Trap::RestartPath: return Route::RestartPath;
    case Trap::ModemPortMessage: return Route::ModemPortMessage;
    // Making a list tests for an existing file without failing (a search
    // that fails counts as no such file), so what fails there is the screen
    // or memory: the restart path, with the list that was current.
    case Trap::ListCreation: return Route::RestartPath;
    case Trap::CallProgress: return Route::CallProgressResume;
    case Trap::LogCreation: return Route::CreateCallLog;
  }
  return Route::MissingFilesScreen;
}

Route Dispatch(Program& program, Route route) {
  DepthGuard guard(program.dispatch);
  ScreenKit& kit = program.kit;
  switch (route) {
    case Route::StartUp: return StartUp(program);
    case Route::RestartPath: return RestartPath(program);
    case Route::ListReload: return ListReload(program);
    case Route::QuickReturn: return QuickReturn(program);
    case Route::MainScreenFull: return ShowMainScreenFull(program);
    case Route::MainScreenReentry: return RunMainScreen(program);
    case Route::SampleList: return UseSampleList(program);
    case Route::ConfigureDialog: return RunConfigureDialog(program);
    case Route::OptionsMenu: return OptionsMenu(program);
    case Route::MacroEditor: return RunMacroEditor(program);
    case Route::AddEntry: return RunAddEntry(program);
    case Route::EditEntry: return RunEditEntry(program);
    case Route::RemoveEntries: return RunRemoveEntries(program);
    case Route::SortList: return RunSortList(program);
    case Route::LoadList: return RunLoadList(program);
    case Route::CreateList: return RunCreateList(program);
    case Route::CallAttempt: return BeginDialing(program);
    case Route::ManualDial: return DialANumberManually(program);
    case Route::DialCycle: return RunDialCycle(program);
    case Route::CallProgress: return ShowCallProgress(program);
    case Route::CallProgressLoop: return ContinueCallProgress(program);
    case Route::CallProgressResume: return ResumeCallProgress(program);
    case Route::TakeCall: return TakeTheCall(program);
    case Route::IncomingCall: return TimeIncomingCall(program);
    case Route::IncomingRing: return OfferTheIncomingCall(program);
    case Route::EndCall: return EndTheCall(program);
    case Route::LogCall: return LogCall(program);
    case Route::CreateCallLog: return CreateLogAndLogCall(program);
    case Route::ViewCallLog: return ViewCallLog(program);
    case Route::ModemPortMessage:
      // The port goes before the wait for Enter: the user is to fix the modem.
      program.call.CloseLink();
      ShowModemErrorLine(kit, program.state.portProblem.empty()
                                  ? SilentModemLines()
                                  : std::exchange(program.state.portProblem, {}));
      return Route::RestartPath;
    case Route::ModemRefused: return TellModemRefused(program);
    case Route::ModemLost: return ReleaseLostModem(program);
    case Route::StopDuringCall: return EndCallForStop(program);
    case Route::StopDuringOffer: return RejectCallForStop(program);
    case Route::ListChangedElsewhere: return TellOfListChangedElsewhere(program);
    case Route::NotEnoughMemoryScreen: return ShowProblemScreen(program, Problem::NotEnoughMemory);
    case Route::MissingFilesScreen: return ShowProblemScreen(program, Problem::MissingFiles);
    case Route::DiskFullScreen: return ShowProblemScreen(program, Problem::DiskFull);
    case Route::Shutdown: return Shutdown(program);
    case Route::Exit: return Route::Exit;
  }
  return Route::Exit;
}

Route RunProgram(Program& program, Route first, Route stop) {
  Route route = first;
  int failuresInARow = 0;
  while (route != Route::Exit && route != stop) {
    bool failed = false;
    const Route running = route;
    // Only a problem screen tells what led to it; anything else starts afresh.
    if (!IsProblemScreen(route)) program.failureText.clear();
    try {
      route = Dispatch(program, route);
    } catch (const EndOfRun&) {
      route = Route::Exit;
    } catch (const StopRequested& stop) {
      // Everything the handler held is gone by now, but the port of a call
      // (the call's state keeps it): the call is ended on the line and a
      // taken one logged first; a call offered is rejected, not left to
      // ring. The caller ends the run.
      const bool first = program.stopSignal == 0;
      program.stopSignal = stop.signal;
      route = !first                           ? Route::Exit
              : IsCallRoute(running)           ? Route::StopDuringCall
              : running == Route::IncomingRing ? Route::StopDuringOffer
                                               : Route::Exit;
    } catch (const FileChangedElsewhere& changed) {
      // Not a failure of this program: nothing was replaced, its text was
      // kept, and the user is told before the other program's list is read.
      program.state.unsavedKeptAs = changed.keptAs;
      route = Route::ListChangedElsewhere;
    } catch (const PortOpenFailure& port) {
      program.failureText = port.what();
      program.state.portProblem = PortProblemLines(port.problem);  // for the modem error line
      failed = true;
    } catch (const PortInUse& inUse) {
      program.failureText = inUse.what();
      PortProblem problem;
      problem.kind = FailureKind::InUse;
      problem.holder = inUse.holder;
      program.state.portProblem = PortProblemLines(problem);
      failed = true;
    } catch (const RuntimeFailure& failure) {
      program.failureText = failure.what();
      // A modem gone, whatever trap is set: nothing more can come over that link.
      if (LinkLost(failure)) route = Route::ModemLost;
      if (LinkLost(failure) && dynamic_cast<const LineUnavailable*>(&failure))
        program.state.lostLineText = failure.what();
      failed = !LinkLost(failure);
    } catch (const std::bad_alloc&) {
      program.failureText = "out of memory";
      failed = true;
    } catch (const std::system_error& error) {  // file system and stream failures
      program.failureText = RuntimeFailure::From(error).what();
      failed = true;
    }
    if (!failed) {
      if (!IsReturnPath(running)) failuresInARow = 0;
      continue;
    }
    route = ++failuresInARow > kFailuresInARowLimit ? Route::MissingFilesScreen
                                                    : RouteForTrap(program.traps.Active());
  }
  if (route != Route::Exit) return route;
  // However the run ends (a problem screen, the modem that does not answer),
  // the modem port is closed and its lock released.
  program.call.CloseLink();
  program.idlePhone.Close();
  return route;
}

}  // namespace vox
