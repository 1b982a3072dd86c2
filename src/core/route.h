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
  CallAttempt,        // Enter on the main screen (the dial queue has chosen)
  LogCall,            // the finished call (Program::callRecord) goes to the call log
  CreateCallLog,      // no call log yet: create it with its header, then log the call
  ViewCallLog,        // the call log with the built-in pager or the viewer program
  ModemPortMessage,   // the modem error line, then the restart path after Enter
  NotEnoughMemoryScreen,
  MissingFilesScreen,
  DiskFullScreen,
  Shutdown,
  Exit,               // the program ends (screen already left as it should be)
};

}  // namespace vox
