/*
 * Takes over the Dialog window slot: the window there is dropped first, then a borderless one is
 * opened and the version centred in it.
 */
#include "phonelist/version_box.h"

#include "core/version.h"
#include "screen/layout.h"

namespace vox {

void DrawVersionBox(ScreenKit& kit) {
  kit.DropWindow(WindowSlot::Dialog);
  kit.OpenWindow(WindowSlot::Dialog, {kNoTitle, layout::kVersionBox, attr::kYellowOnRed,
                                      WindowStyle{.border = Border::None, .shadow = true}});
  kit.SetWindowColour(attr::kWhiteOnRed);
  kit.PrintInWindow("Version " + ShownVersion(), 1, Centred{});
}

}  // namespace vox
