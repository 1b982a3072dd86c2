// Starting the toolkit, the input style, the mouse and the keyboard helpers.
#include "screen/screen_kit.h"

namespace vox {

ScreenKit::ScreenKit(Devices& devices) : devices_(devices) {}

void ScreenKit::StartScreenKit(int clickOnRefused, int, int shadowColour, int, int) {
  beepOnRefused_ = clickOnRefused != 0;
  shadowColour_ = shadowColour;
}

void ScreenKit::SetInputStyle(int, int, int cursorAtStart, int replaceOnType, int beep) {
  cursorAtStart_ = cursorAtStart != 0;
  replaceOnType_ = replaceOnType != 0;
  inputBeep_ = beep != 0;
}

bool ScreenKit::MouseStart(int) {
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
