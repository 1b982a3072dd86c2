// Forms: numbered fields at fixed screen places, edited one at a time.
#include <algorithm>

#include "screen/screen_kit.h"

namespace vox {

namespace {

void TrimTrailingBlanks(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

bool IsNext(const KeyEvent& key) {
  return key.IsPlain(ascii::kEnter) || key.IsExtended(scan::kDown) || key.IsPlain(ascii::kTab);
}

bool IsPrevious(const KeyEvent& key) {
  return key.IsExtended(scan::kUp) || key.IsExtended(scan::kShiftTab);
}

}  // namespace

// A field is at least one cell wide.
FormField Sized(FormField field) {
  field.width = std::max(field.width, 1);
  return field;
}

struct ScreenKit::Editing {
  ScreenKit& kit;
  std::vector<FormField> fields;  // field n at index n - 1
  std::vector<std::string>& values;
  size_t at = 0;  // index into fields

  Editing(ScreenKit& k, const Form& form, std::vector<std::string>& v) : kit(k), values(v) {
    for (const FormField& field : form.fields) fields.push_back(Sized(field));
    if (values.size() < fields.size()) values.resize(fields.size());
  }

  std::string& ValueOf(size_t i) { return values[i]; }

  // A field number outside the form starts in field 1.
  void Start(int fieldNumber) {
    at = fieldNumber >= 1 && static_cast<size_t>(fieldNumber) <= fields.size()
             ? static_cast<size_t>(fieldNumber - 1)
             : 0;
    for (size_t i = 0; i < fields.size(); ++i) DrawAt(i, fields[i].colour);
  }

  void DrawAt(size_t i, uint8_t colour) {
    const FormField& f = fields[i];
    kit.DrawField({f.row, f.col, f.width}, ValueOf(i), colour);
  }

  // The field under a click, if any.
  std::optional<size_t> FieldUnder(const KeyEvent& click) const {
    for (size_t i = 0; i < fields.size(); ++i) {
      const FormField& f = fields[i];
      if (click.row == f.row && click.col >= f.col && click.col < f.col + f.width) return i;
    }
    return std::nullopt;
  }

  int Number() const { return static_cast<int>(at) + 1; }
  size_t Next() const { return (at + 1) % fields.size(); }
  size_t Previous() const { return (at + fields.size() - 1) % fields.size(); }

  // Edits the field under the cursor until the cursor leaves it (nullopt)
  // or an exit key ends the form (that key).
  std::optional<Key> EditCurrent(KeySet exits) {
    const FormField& current = fields[at];
    LineEditor editor(ValueOf(at),
                      kit.InputRules(current.width, current.caseRule, current.allowed));
    for (;;) {
      ValueOf(at) = editor.Text();
      DrawAt(at, clicked && !editor.Touched() ? current.clickColour : current.editColour);
      kit.PlaceFieldCursor({current.row, current.col, current.width}, editor);
      const KeyEvent key = kit.NextKey();
      std::optional<Key> exit = ExitKeyOf(key, exits);
      std::optional<size_t> moveTo = exit ? std::nullopt : Destination(key, editor, current);
      if (!exit && !moveTo) continue;
      ValueOf(at) = editor.Text();
      DrawAt(at, current.colour);
      if (moveTo) {
        at = *moveTo;
        clicked = key.IsMouse();
      }
      return exit;
    }
  }

  // Where a key takes the cursor; editing keys are applied to the field.
  std::optional<size_t> Destination(const KeyEvent& key, LineEditor& editor,
                                    const FormField& current) {
    if (IsNext(key)) return Next();
    if (IsPrevious(key)) return Previous();
    if (key.IsMouse()) return FieldUnder(key);
    const LineEditor::Outcome outcome = editor.Handle(key);
    if (outcome == LineEditor::Outcome::Refused || outcome == LineEditor::Outcome::NotAnEditKey) {
      kit.RefuseInput();
      return std::nullopt;
    }
    const bool filled = editor.Full() && editor.Cursor() >= current.width;
    if (outcome == LineEditor::Outcome::Changed && current.kind == FieldKind::AdvanceWhenFull &&
        filled)
      return Next();
    return std::nullopt;
  }

  bool clicked = false;  // the cursor came into this field by a mouse click
};

// The field being edited shows in its edit colour; after a mouse click it
// shows in its click colour until it is edited. A field with auto-advance
// moves on when a typed character lands in its last cell. The values come
// back without trailing blanks, so a field holding only blanks reads as
// empty.
Key ScreenKit::RunForm(const Form& form, int& field, std::vector<std::string>& values) {
  const KeySet exits = form.exitKeys;
  Editing edit(*this, form, values);
  if (edit.fields.empty()) {
    for (;;)
      if (std::optional<Key> exit = ExitKeyOf(NextKey(), exits)) return Leave(*exit);
  }
  edit.Start(field);
  for (;;) {
    if (std::optional<Key> exit = edit.EditCurrent(exits)) {
      field = edit.Number();
      for (std::string& value : values) TrimTrailingBlanks(value);
      return Leave(*exit);
    }
  }
}

}  // namespace vox
