#include "shell/background.h"

#include "shell/banner.h"

namespace vox {

void RepaintPattern(Program& program, int row, int col, int width, int height) {
  PaintPattern(program.kit.screen(), row, col, width, height);
}

void RepaintBackground(Program& program) {
  program.traps.Set(Trap::MissingFilesScreen);
  RepaintPattern(program, 1, 1, kScreenCols, kScreenRows);
  DrawBanner(program.kit.screen(), program.state.bannerCells);
}

}  // namespace vox
