// The one-line input: a prompt and a field edited under the input style.
#include <algorithm>

#include "screen/screen_kit.h"

namespace vox {

LineRules ScreenKit::InputRules(int width, CaseRule caseRule, std::string_view allowed) const {
  LineRules rules;
  rules.width = width;
  rules.caseRule = caseRule;
  rules.allowed = std::string(allowed);
  rules.cursorAtStart = inputStyle_.cursorAtStart;
  rules.replaceOnType = inputStyle_.replaceOnType;
  return rules;
}

// The field's text, cut to its width and padded with blanks.
void ScreenKit::DrawField(FieldPlace place, std::string_view text, uint8_t colour) {
  if (place.width <= 0) return;
  std::string shown(text.substr(0, static_cast<size_t>(place.width)));
  shown.resize(static_cast<size_t>(place.width), ' ');
  screen().PutText(place.row, place.col, shown, colour);
}

// In a full field the cursor stays on the last cell rather than past it.
void ScreenKit::PlaceFieldCursor(FieldPlace place, const LineEditor& editor) {
  screen().SetCursor(place.row,
                     place.col + std::min(editor.Cursor(), std::max(place.width - 1, 0)));
  screen().ShowCursor(true);
}

// A text longer than the field is cut to the field's width as soon as the
// input starts, as a form field is when the cursor enters it. Leaving the
// input hides the cursor again.
Key ScreenKit::InputLine(std::string_view prompt, FieldPlace place, InputColours colours,
                         std::string& text, const InputOptions& options) {
  const int row = place.row, col = place.col;
  const int width = std::max(place.width, 1);
  const KeySet exits = options.exitKeys.With(Key::Enter).With(Key::Esc);
  LineEditor editor(text, InputRules(width, options.caseRule, options.allowed));
  screen().PutText(row, col, prompt, colours.prompt);
  const FieldPlace field{row, col + static_cast<int>(prompt.size()), width};
  for (;;) {
    text = editor.Text();
    DrawField(field, text, colours.field);
    PlaceFieldCursor(field, editor);
    const KeyEvent key = NextKey();
    if (std::optional<Key> exit = ExitKeyOf(key, exits)) return Leave(*exit);
    if (key.IsMouse()) continue;
    const LineEditor::Outcome outcome = editor.Handle(key);
    if (outcome == LineEditor::Outcome::Refused || outcome == LineEditor::Outcome::NotAnEditKey)
      RefuseInput();
  }
}

Key ScreenKit::Leave(Key exit) {
  HideCursor();
  return exit;
}

void ScreenKit::CloseInputLine() { HideCursor(); }

}  // namespace vox
