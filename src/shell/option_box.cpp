/*
 * Paints the dial options as a fixed table whose rows all start out as No, with Yes printed over
 * it where an option is on.
 */
#include "shell/option_box.h"

#include <array>
#include <string_view>

#include "screen/layout.h"

namespace vox {

void DrawOptionBox(ScreenKit& kit, const DialOptions& options) {
  kit.DropWindow(WindowSlot::Menu);
  kit.OpenWindow(WindowSlot::Menu, {kNoTitle, layout::kOptionBox, attr::kWhiteOnBlue,
                                    WindowStyle{.border = Border::Single, .shadow = true}});
  kit.DrawDivider(2, Border::Double);
  kit.SetWindowColour(attr::kYellowOnBlue);
  kit.PrintInWindow("Option         Use?   Key", 1, 2);
  kit.SetWindowColour(attr::kWhiteOnBlue);
  struct Line {
    std::string_view text;
    bool on;
  };
  // The texts are padded alike so that one column serves all rows: No sits at offset 16, which is
  // column 18 when printed from column 2. Yes at column 17 covers the blank before it and both
  // letters. A changed label must keep that offset.
  const std::array<Line, 3> lines = {{{"Keypad tones:   No    F8 ", options.keypadTones},
                                      {"Credit card:    No    F9 ", options.cardCall},
                                      {"Dial prefix:    No    F10", options.prefixCall}}};
  int row = 3;
  for (const Line& line : lines) {
    kit.PrintInWindow(line.text, row, 2);
    if (line.on) kit.PrintInWindow("Yes", row, 17);
    ++row;
  }
  kit.DropWindow(WindowSlot::Menu);
}

}  // namespace vox
