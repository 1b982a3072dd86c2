// The window that ends the program when the modem answers no command.
#include <iterator>

#include "dialing/modem_control.h"
#include "screen/background_pattern.h"
#include "screen/layout.h"

namespace vox {

namespace {

constexpr const char* kLines[] = {"The modem is not responding.", "Please correct and try again."};

}  // namespace

void ShowModemNotResponding(ScreenKit& kit, std::vector<std::string>* problemLines) {
  kit.DropWindow(WindowSlot::Dialog);
  PaintPattern(kit.screen(), layout::kLowerHalf);
  kit.OpenWindow(WindowSlot::Dialog,
                 {CentredTitle(" PROBLEM! "), layout::kModemProblem, attr::kWhiteOnRed,
                  WindowStyle{.border = Border::Double, .shadow = true}});
  int row = 2;
  for (const char* line : kLines) kit.PrintInWindow(line, row++, Centred{});
  if (problemLines) problemLines->assign(std::begin(kLines), std::end(kLines));
  kit.SetWindowColour(attr::kWhiteOnBlack);  // from here to the end of the program
  kit.screen().SetCursor(22, 1);
  kit.screen().ShowCursor(true);
}

}  // namespace vox
