#include "shell/restart_path.h"

#include "shell/background.h"
#include "shell/list_commands.h"

namespace vox {
namespace {

void ClearCallFlags(Program& program) {
  program.call = CallState{};  // also closes the modem link, if one is open
}

Route ReadList(Program& program) {
  program.list.baseName = program.state.listBaseName;
  program.traps.Set(Trap::SampleList);
  switch (ReadPhoneList(program.list, program.dir)) {
    case ListRead::Read:
      TellOfEntriesBeyondLimit(program);
      return Route::MainScreenFull;
    case ListRead::NotOpened:  // the sample list, which starts without marks
      program.state.marks.clear();
      return Route::MainScreenFull;
    case ListRead::FailedInFirstRecord:
    case ListRead::Unreadable:  // never the sample list, which a save would write over it
      return Route::MissingFilesScreen;
    case ListRead::FailedLater: return Route::NotEnoughMemoryScreen;
  }
  return Route::MissingFilesScreen;
}

}  // namespace

Route RestartPath(Program& program) {
  ScreenKit& kit = program.kit;
  program.state.cancelFlag = false;
  kit.screen().Clear(kPatternAttr);
  kit.PlaceMouse(13, 41);
  ClearCallFlags(program);
  RepaintBackground(program);
  kit.ShowMouse();
  // Every file is opened and closed by the operation that uses it, so none is
  // open here to close.
  program.traps.Set(Trap::ConfigureDialog);
  if (!LoadSettings(program.settings, program.dir)) return Route::ConfigureDialog;
  return ReadList(program);
}

Route ListReload(Program& program) {
  program.kit.PlaceMouse(13, 41);
  RepaintBackground(program);
  return ReadList(program);
}

Route UseSampleList(Program& program) {
  MakeSampleList(program.list);
  program.state.marks.clear();
  return Route::MainScreenFull;
}

}  // namespace vox
