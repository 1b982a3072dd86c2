// Starting the toolkit, the input style, the mouse and the keyboard helpers.
#include "screen/screen_kit.h"

namespace vox {

ScreenKit::ScreenKit(Devices& devices) : devices_(devices) {}

void ScreenKit::StartScreenKit(bool beepOnRefused, uint8_t shadowColour) {
  beepOnRefused_ = beepOnRefused;
  shadowColour_ = shadowColour;
}

void ScreenKit::SetInputStyle(bool cursorAtStart, bool replaceOnType, bool beep) {
  cursorAtStart_ = cursorAtStart;
  replaceOnType_ = replaceOnType;
  inputBeep_ = beep;
}

bool ScreenKit::MouseStart() {
  mousePresent_ = devices_.pointer.Start();
  return mousePresent_;
}

void ScreenKit::ShowMouse() { devices_.pointer.Show(); }
void ScreenKit::HideMouse() { devices_.pointer.Hide(); }
void ScreenKit::PlaceMouse(int row, int col) { devices_.pointer.Place(row, col); }
void ScreenKit::FlushKeys() { devices_.keyboard.FlushKeys(); }
void ScreenKit::HideCursor() { devices_.screen.ShowCursor(false); }
void ScreenKit::Beep() { devices_.speaker.Beep(); }

void ScreenKit::Refuse() {
  if (beepOnRefused_) Beep();
}

void ScreenKit::RefuseInput() {
  if (inputBeep_) Beep();
}

KeyEvent ScreenKit::NextKey() {
  for (;;) {
    if (std::optional<KeyEvent> key = devices_.keyboard.ReadKey()) return *key;
    devices_.waiter.Wait(std::nullopt);  // nothing here shows a clock
  }
}

}  // namespace vox
