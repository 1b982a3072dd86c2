#include "shell/restart_path.h"

#include <new>

#include "platform/files/file_names.h"
#include "platform/files/input_file.h"
#include "screen/layout.h"
#include "shell/background.h"
#include "shell/list_commands.h"
#include "shell/list_guard.h"

namespace vox {
namespace {

void ClearCallFlags(Program& program) {
  program.call = CallState{};  // also closes the modem link, if one is open
}

Route ReadList(Program& program) {
  program.list.baseName = program.state.listBaseName;
  // Held before the list is read, so what is read is what this program may save.
  HoldCurrentList(program);
  // Only a list file that is not there gives the sample list (ReadPhoneList
  // says so); any other failure here must not, since the next save would
  // put the sample in the place of the real list.
  program.traps.Set(Trap::MissingFilesScreen);
  switch (ReadPhoneList(program.list, program.dir)) {
    case ListRead::Read:
      TellOfEntriesBeyondLimit(program);
      TellOfListInUse(program);
      return Route::MainScreenFull;
    case ListRead::NotOpened:  // the sample list, which starts without marks
      program.state.marks.clear();
      TellOfListInUse(program);
      return Route::MainScreenFull;
    case ListRead::FailedInFirstRecord: return Route::MissingFilesScreen;
    case ListRead::Unreadable:  // never the sample list, which a save would write over it
      program.failureText = WhyUnreadable(ListFilePath(program.list.baseName, program.dir));
      return Route::MissingFilesScreen;
    case ListRead::FailedLater:
    case ListRead::OutOfMemory: return Route::NotEnoughMemoryScreen;
  }
  return Route::MissingFilesScreen;
}

}  // namespace

Route RestartPath(Program& program) {
  ScreenKit& kit = program.kit;
  program.state.cancelFlag = false;
  kit.screen().Clear(kPatternAttr);
  kit.PlaceMouse(layout::kMousePointer);
  ClearCallFlags(program);
  RepaintBackground(program);
  kit.ShowMouse();
  // Every file is opened and closed by the operation that uses it, so none is
  // open here to close.
  // A settings file the user may not read is not missing: the configure
  // dialog's save would put defaults in its place.
  if (SettingsFileUnreadable(program.dir)) {
    program.failureText = WhyUnreadable(ResolveFileName(program.dir, kSettingsFileName));
    return Route::MissingFilesScreen;
  }
  program.traps.Set(Trap::ConfigureDialog);
  try {
    if (!LoadSettings(program.settings, program.dir)) return Route::ConfigureDialog;
  } catch (const std::bad_alloc&) {
    // Not the configure dialog, whose defaults a save would put in the place
    // of the settings that could not be read.
    return Route::NotEnoughMemoryScreen;
  }
  return ReadList(program);
}

Route ListReload(Program& program) {
  program.kit.PlaceMouse(layout::kMousePointer);
  RepaintBackground(program);
  return ReadList(program);
}

Route UseSampleList(Program& program) {
  MakeSampleList(program.list);
  program.state.marks.clear();
  return Route::MainScreenFull;
}

}  // namespace vox
