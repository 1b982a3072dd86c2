#include "shell/restart_path.h"

#include "platform/file_names.h"
#include "platform/text_line_reader.h"
#include "shell/background.h"

namespace vox {
namespace {

void ClearCallFlags(Program& program) {
  program.call = CallFlags{};
}

// Opened the way the list reader opens it, so the two agree on when the
// sample list takes the list's place (a directory of that name, say).
bool ListFileOpens(const Program& program) {
  return TextLineReader::Open(ResolveFileName(program.dir, program.list.baseName + ".lst"))
      .has_value();
}

Route ReadList(Program& program) {
  program.list.baseName = program.state.listBaseName;
  // A list file that cannot be opened gives the sample list, which starts
  // without marks.
  if (!ListFileOpens(program)) program.state.marks.clear();
  ReadPhoneList(program.list, program.dir, program.traps);
  return Route::MainScreenFull;
}

}  // namespace

Route RestartPath(Program& program) {
  ScreenKit& kit = program.kit;
  program.state.cancelFlag = false;
  kit.screen().Clear(kBackgroundAttr);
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
