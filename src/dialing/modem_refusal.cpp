// The window that tells why the modem dialled nothing: it refused a command.
#include <string_view>
#include <vector>

#include "dialing/modem_control.h"
#include "screen/background_pattern.h"
#include "screen/key_wait.h"
#include "screen/layout.h"

namespace vox {

namespace {

constexpr size_t kTextWidth = layout::ModemRefusalBox(0).width - 6;
constexpr std::string_view kGoOn = "Press a key to return to the list.";

// The text cut into lines of at most width characters, at blanks where it can.
std::vector<std::string> Wrapped(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  while (text.size() > width) {
    size_t cut = text.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) cut = width;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  if (!text.empty()) lines.emplace_back(text);
  return lines;
}

}  // namespace

void ShowModemRefusal(ScreenKit& kit, const std::string& text) {
  const std::vector<std::string> lines = Wrapped(text, kTextWidth);
  kit.Beep();
  kit.DropWindow(WindowSlot::Dialog);
  PaintPattern(kit.screen(), layout::kLowerHalf);
  const int height = static_cast<int>(lines.size()) + 4;
  kit.OpenWindow(WindowSlot::Dialog,
                 {CentredTitle(" PROBLEM! "), layout::ModemRefusalBox(height), attr::kWhiteOnRed,
                  WindowStyle{.border = Border::Double, .shadow = true}});
  int row = 1;
  for (const std::string& line : lines) kit.PrintInWindow(line, row++, Centred{});
  kit.PrintInWindow(std::string(kGoOn), row + 1, Centred{});
  WaitForKey(kit.devices(), {.clickAnswers = false});
  kit.DropWindow(WindowSlot::Dialog);
}

}  // namespace vox
