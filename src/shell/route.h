#pragma once
// Where control goes next. Commands never call the return paths: they hand
// one of these back to the dispatcher, which runs it. So a run of any length
// keeps a bounded stack.

namespace vox {

enum class Route {
  StartUp,            // once per run: screen, mouse, banner, traps, then the restart path
  RestartPath,        // repaint, read settings and list, full entry of the main screen
  ListReload,         // repaint, read the list (settings kept), full entry
  QuickReturn,        // redraw the right half and re-enter the main screen
  MainScreenFull,     // the main screen's full entry
  MainScreenReentry,  // the main screen's re-entry
  SampleList,         // the one-entry sample list, then the full entry
  ConfigureDialog,
  OptionsMenu,
  MacroEditor,
  AddEntry,  // the list commands of the options menu
  EditEntry,
  RemoveEntries,
  SortList,
  LoadList,
  CreateList,
  CallAttempt,           // a call to the entry the dial queue has chosen
  ManualDial,            // the options menu's "Dial a number manually"
  DialCycle,             // prepare the modem, dial, wait out the dial time
  CallProgress,          // the top of the call progress screen, then its loop
  CallProgressLoop,      // the call progress loop from a new pass
  CallProgressResume,    // after a link failure in the call progress: a pause, then a new pass
  TakeCall,              // Enter on the call progress screen: hang up, time the call
  IncomingCall,          // time a call that came in from outside
  IncomingRing,          // phone mode: the phone rings; offer the call
  EndCall,               // the final notes window of a timed call
  LogCall,               // the finished call (Program::callRecord) goes to the call log
  CreateCallLog,         // no call log yet: create it with its header, then log the call
  ViewCallLog,           // the call log with the built-in pager or the viewer program
  ModemPortMessage,      // the modem error line, then the restart path after Enter
  ModemRefused,          // the modem refused a command (Program::call.refusal): a window, the list
  ModemLost,             // the modem went away during a call: the port released, back to the list
  StopDuringCall,        // a stop signal in a call: ended on the line, a taken one logged, the end
  StopDuringOffer,       // a stop signal while a call coming in is offered: rejected, the end
  ListChangedElsewhere,  // a save found the list changed by another program: row 25, a key, restart
  NotEnoughMemoryScreen,
  MissingFilesScreen,
  DiskFullScreen,
  Shutdown,
  Exit,  // the program ends (screen already left as it should be)
};

}  // namespace vox
