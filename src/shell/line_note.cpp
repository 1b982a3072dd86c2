#include "shell/line_note.h"

#include "screen/status_text.h"

namespace vox {

namespace {

constexpr size_t kNoteRoom = 56;

}  // namespace

void ShowLineNote(ScreenKit& kit, const std::string& text) {
  Devices& devices = kit.devices();
  // Left of the status row's date and clock, which the next tick repaints.
  ShowStatusText(devices.screen, {.blankedCols = static_cast<int>(kNoteRoom), .textCol = 2},
                 text.substr(0, kNoteRoom - 2));
  devices.waiter.Wait(devices.clock.NowMs());  // the screen goes out before the service is asked
}

}  // namespace vox
