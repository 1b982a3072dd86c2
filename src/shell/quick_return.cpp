/*
 * Clears the last modem reply and the menu window, then repaints just the menu area before
 * re-entering the main screen.
 */
#include "shell/quick_return.h"

#include "screen/layout.h"
#include "shell/background.h"
#include "shell/main_screen.h"

namespace vox {

Route QuickReturn(Program& program) {
  program.call.modemResponse.clear();
  program.kit.DropWindow(WindowSlot::Menu);
  RepaintPattern(program, layout::kMenuArea);
  DrawVersionBox(program.kit);
  return Route::MainScreenReentry;
}

}  // namespace vox
