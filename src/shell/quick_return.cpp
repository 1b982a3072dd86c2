#include "shell/quick_return.h"

#include "shell/background.h"
#include "shell/main_screen.h"

namespace vox {

Route QuickReturn(Program& program) {
  program.call.modemResponse.clear();
  program.kit.DropWindow(slot::kMenu);
  RepaintPattern(program, 9, 44, 37, 16);  // rows 9 to 24, columns 44 to 80
  DrawVersionBox(program.kit);
  return Route::MainScreenReentry;
}

}  // namespace vox
