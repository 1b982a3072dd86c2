// Starting the toolkit, the input style, the mouse and the keyboard helpers.
#include "screen/screen_kit.h"

namespace vox {

ScreenKit::ScreenKit(Devices& devices) : devices_(devices) {}

void ScreenKit::StartScreenKit(bool beepOnRefused, uint8_t shadowColour) {
  beepOnRefused_ = beepOnRefused;
  shadowColour_ = shadowColour;
}

void ScreenKit::SetInputStyle(InputStyle style) { inputStyle_ = style; }

bool ScreenKit::MouseStart() {
  mousePresent_ = devices_.pointer.Start();
  return mousePresent_;
}

void ScreenKit::ShowMouse() { devices_.pointer.Show(); }
void ScreenKit::HideMouse() { devices_.pointer.Hide(); }
void ScreenKit::PlaceMouse(ScreenPoint at) {
  devices_.pointer.Place({.row = at.row, .col = at.col});
}
void ScreenKit::FlushKeys() { devices_.keyboard.FlushKeys(); }
void ScreenKit::HideCursor() { devices_.screen.ShowCursor(false); }
void ScreenKit::Beep() { devices_.speaker.Beep(); }

// Follows the flag given to StartScreenKit, while RefuseInput follows the current input style, so
// one may beep while the other stays silent.
void ScreenKit::Refuse() {
  if (beepOnRefused_) Beep();
}

void ScreenKit::RefuseInput() {
  if (inputStyle_.beep) Beep();
}

// A key already typed wins over a wake, since the keyboard is read first. The end of a sleep says
// nothing about its cause, so the loop asks both again.
KeyEvent ScreenKit::NextKey() {
  for (;;) {
    if (std::optional<KeyEvent> key = devices_.keyboard.ReadKey()) return *key;
    if (wake_ && wake_->Woken()) return KeyEvent::Wake();
    // Asked anew each round, as the source may have no descriptor at the moment; with -1 nothing
    // extra is watched.
    const int fd = wake_ ? wake_->WakeFd() : -1;
    if (fd >= 0) devices_.waiter.Watch(fd);
    try {
      devices_.waiter.Wait(std::nullopt);  // nothing here shows a clock
    } catch (...) {
      // The throwing path needs its Unwatch too, or the descriptor would stay watched after this
      // call has ended.
      if (fd >= 0) devices_.waiter.Unwatch(fd);
      throw;
    }
    if (fd >= 0) devices_.waiter.Unwatch(fd);
  }
}

void ScreenKit::SetWakeSource(WakeSource* source) { wake_ = source; }

}  // namespace vox
