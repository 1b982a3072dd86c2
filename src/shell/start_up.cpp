/*
 * Prepares the program record and the screen, then hands over to the restart path. The command
 * line is read first because the list name it yields is the one the restart path loads.
 */
#include "shell/start_up.h"

#include "phonelist/command_line.h"
#include "shell/banner.h"

namespace vox {

Route StartUp(Program& program) {
  ProgramState& state = program.state;
  ScreenKit& kit = program.kit;

  CommandLine commandLine = ParseCommandLine(program.commandTail);
  state.listBaseName = commandLine.listBaseName;
  state.hangUpSuppressed = commandLine.hangUpSuppressed;
  program.serialPhone = commandLine.phoneMode || program.phoneModeByEnvironment;

  kit.StartScreenKit(true, attr::kShadow);
  kit.SetInputStyle({.cursorAtStart = true, .replaceOnType = true});
  state.marks.clear();
  program.traps.Set(Trap::NotEnoughMemoryScreen);
  kit.screen().Clear(attr::kWhiteOnBlack);
  state.mousePresent = kit.MouseStart();
  kit.HideMouse();
  state.bannerCells = BannerTable();
  // Takes over from the memory trap once the set-up steps are done, before the restart path reads
  // files.
  program.traps.Set(Trap::MissingFilesScreen);
  state.entryLimit = kEntryLimit;
  return Route::RestartPath;
}

}  // namespace vox
