#include "shell/shutdown.h"

namespace vox {

Route Shutdown(Program& program) {
  ScreenKit& kit = program.kit;
  kit.DropWindow(WindowSlot::Dialog);
  kit.HideMouse();
  kit.screen().Clear(attr::kGreyOnBlack);
  // Files are closed by the operations that opened them.
  kit.screen().SetCursor(22, 1);
  kit.screen().ShowCursor(true);
  return Route::Exit;
}

}  // namespace vox
