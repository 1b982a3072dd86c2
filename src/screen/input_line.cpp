// The one-line input: a prompt and a field edited under the input style.
#include <algorithm>

#include "screen/exit_keys.h"
#include "screen/screen_kit.h"

namespace vox {

LineRules ScreenKit::InputRules(int width, bool capitals, std::string_view allowed) const {
  LineRules rules;
  rules.width = width;
  rules.capitals = capitals;
  rules.allowed = std::string(allowed);
  rules.cursorAtStart = cursorAtStart_;
  rules.replaceOnType = replaceOnType_;
  return rules;
}

// The field's text, cut to its width and padded with blanks.
void ScreenKit::DrawField(int row, int col, int width, std::string_view text, uint8_t colour) {
  if (width <= 0) return;
  std::string shown(text.substr(0, static_cast<size_t>(width)));
  shown.resize(static_cast<size_t>(width), ' ');
  screen().PutText(row, col, shown, colour);
}

// In a full field the cursor stays on the last cell rather than past it.
void ScreenKit::PlaceFieldCursor(int row, int col, int width, const LineEditor& editor) {
  screen().SetCursor(row, col + std::min(editor.Cursor(), std::max(width - 1, 0)));
  screen().ShowCursor(true);
}

void ScreenKit::SetInputKeys(std::string_view exitKeys, std::string_view allowed) {
  inputExitKeys_ = std::string(exitKeys);
  inputAllowed_ = std::string(allowed);
}

// A text longer than the field is cut to the field's width as soon as the
// input starts, as a form field is when the cursor enters it. Leaving the
// input hides the cursor again.
int ScreenKit::InputLine(std::string_view prompt, std::string_view caseMode, int row, int col,
                         int width, uint8_t colour, uint8_t fieldColour, std::string& text) {
  width = std::max(width, 1);
  if (row == kCentre) row = (kScreenRows + 1) / 2;
  if (col == kCentre) col = std::max(1, 1 + (kScreenCols - static_cast<int>(prompt.size()) - width) / 2);
  const bool capitals = caseMode == "U" || caseMode == "u";
  const ExitKeys exits(inputExitKeys_);
  LineEditor editor(text, InputRules(width, capitals, inputAllowed_));
  screen().PutText(row, col, prompt, colour);
  const int fieldCol = col + static_cast<int>(prompt.size());
  for (;;) {
    text = editor.Text();
    DrawField(row, fieldCol, width, text, fieldColour);
    PlaceFieldCursor(row, fieldCol, width, editor);
    const KeyEvent key = NextKey();
    if (key.IsPlain(ascii::kEnter)) return Leave(keycode::kEnter);
    if (key.IsPlain(ascii::kEsc)) return Leave(keycode::kEsc);
    if (std::optional<int> code = exits.CodeFor(key)) return Leave(*code);
    if (key.IsMouse()) continue;
    const LineEditor::Outcome outcome = editor.Handle(key);
    if (outcome == LineEditor::Outcome::Refused || outcome == LineEditor::Outcome::NotAnEditKey)
      RefuseInput();
  }
}

int ScreenKit::Leave(int exitCode) {
  HideCursor();
  return exitCode;
}

void ScreenKit::CloseInputLine() { HideCursor(); }

}  // namespace vox
