// The window that ends the program when the modem answers no command.
#include "dialing/modem_control.h"
#include "shell/background.h"

namespace vox {

void ShowModemNotResponding(ScreenKit& kit) {
  kit.DropWindow(1);
  kit.screen().Fill(9, 1, kScreenCols, kScreenRows - 8, kShadeChar, kBackgroundAttr);
  kit.OpenWindow(1, "@ PROBLEM! ", 11, 100, 49, 6, 79, 12);
  kit.PrintInWindow("The modem is not responding.", 2, 100);
  kit.PrintInWindow("Please correct and try again.", 3, 100);
  kit.SetWindowColour(15);  // white on black from here to the end of the program
  kit.screen().SetCursor(22, 1);
  kit.screen().ShowCursor(true);
}

}  // namespace vox
