/*
 * Repaints the shared backdrop in two layers, pattern first, because the full-screen pattern would
 * otherwise cover the banner's cells.
 */
#include "shell/background.h"

#include "screen/layout.h"
#include "shell/banner.h"

namespace vox {

void RepaintPattern(Program& program, Rect area) { PaintPattern(program.kit.screen(), area); }

void RepaintBackground(Program& program) {
  program.traps.Set(Trap::MissingFilesScreen);
  RepaintPattern(program, layout::kWholeScreen);
  DrawBanner(program.kit.screen(), program.state.bannerCells);
}

}  // namespace vox
