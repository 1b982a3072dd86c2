// Forms: numbered fields at fixed screen places, edited one at a time.
#include <algorithm>

#include "screen/exit_keys.h"
#include "screen/screen_kit.h"

namespace vox {

namespace {

bool WantsCapitals(int code) { return code % ScreenKit::kCodeAutoAdvance == ScreenKit::kCodeCapitals; }
bool AdvancesWhenFull(int code) { return code >= ScreenKit::kCodeAutoAdvance; }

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

void ScreenKit::DefineForm(int form, int rows, std::string_view exitKeys, int backTabCode) {
  Form& f = forms_[form];
  f.rows = rows;
  f.exitKeys = std::string(exitKeys);
  f.backTabCode = backTabCode;
  f.fields.clear();
}

void ScreenKit::DefineField(int form, int n, int code, int row, int col, int width,
                            uint8_t colour, uint8_t editColour, uint8_t clickColour,
                            std::string_view allowed) {
  Field field;
  field.code = code;
  field.row = row;
  field.col = col;
  field.width = std::max(width, 1);
  field.colour = colour;
  field.editColour = editColour;
  field.clickColour = clickColour;
  field.allowed = std::string(allowed);
  forms_[form].fields[n] = field;
}

struct ScreenKit::Editing {
  ScreenKit& kit;
  std::vector<std::pair<int, Field>> fields;  // in field-number order
  std::vector<std::string>& values;
  size_t at = 0;  // index into fields

  Editing(ScreenKit& k, const Form& form, std::vector<std::string>& v)
      : kit(k), fields(form.fields.begin(), form.fields.end()), values(v) {
    if (!fields.empty() && values.size() < static_cast<size_t>(fields.back().first))
      values.resize(static_cast<size_t>(fields.back().first));
  }

  std::string& ValueOf(size_t i) { return values[static_cast<size_t>(fields[i].first - 1)]; }

  void Start(int fieldNumber) {
    at = 0;
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].first == fieldNumber) at = i;
    for (size_t i = 0; i < fields.size(); ++i) DrawAt(i, fields[i].second.colour);
  }

  void DrawAt(size_t i, uint8_t colour) {
    const Field& f = fields[i].second;
    kit.DrawField(f.row, f.col, f.width, ValueOf(i), colour);
  }

  // The field under a click, if any.
  std::optional<size_t> FieldUnder(const KeyEvent& click) const {
    for (size_t i = 0; i < fields.size(); ++i) {
      const Field& f = fields[i].second;
      if (click.row == f.row && click.col >= f.col && click.col < f.col + f.width) return i;
    }
    return std::nullopt;
  }

  int Number() const { return fields[at].first; }
  size_t Next() const { return (at + 1) % fields.size(); }
  size_t Previous() const { return (at + fields.size() - 1) % fields.size(); }
};

// The values come back without trailing blanks, so a field holding only
// blanks reads as empty.
int ScreenKit::RunForm(int form, int& field, std::vector<std::string>& values) {
  const Form& f = forms_[form];
  const ExitKeys exits(f.exitKeys);
  Editing edit(*this, f, values);
  if (edit.fields.empty()) {
    for (;;)
      if (std::optional<int> code = exits.CodeFor(NextKey())) return Leave(*code);
  }
  edit.Start(field);
  bool clicked = false;
  for (;;) {
    const Field& current = edit.fields[edit.at].second;
    LineEditor editor(edit.ValueOf(edit.at),
                      InputRules(current.width, WantsCapitals(current.code), current.allowed));
    std::optional<size_t> moveTo;
    while (!moveTo) {
      edit.ValueOf(edit.at) = editor.Text();
      const bool showClick = clicked && !editor.Touched();
      edit.DrawAt(edit.at, showClick ? current.clickColour : current.editColour);
      PlaceFieldCursor(current.row, current.col, current.width, editor);
      const KeyEvent key = NextKey();
      if (std::optional<int> code = exits.CodeFor(key)) {
        field = edit.Number();
        for (std::string& value : values) TrimTrailingBlanks(value);
        edit.DrawAt(edit.at, current.colour);
        return Leave(*code);
      }
      if (IsNext(key)) moveTo = edit.Next();
      else if (IsPrevious(key)) moveTo = edit.Previous();
      else if (key.IsMouse()) moveTo = edit.FieldUnder(key);
      else {
        const LineEditor::Outcome outcome = editor.Handle(key);
        if (outcome == LineEditor::Outcome::Refused || outcome == LineEditor::Outcome::NotAnEditKey)
          RefuseInput();
        else if (outcome == LineEditor::Outcome::Changed && AdvancesWhenFull(current.code) &&
                 editor.Full() && editor.Cursor() >= current.width)
          moveTo = edit.Next();
      }
      if (moveTo) clicked = key.IsMouse();
    }
    edit.ValueOf(edit.at) = editor.Text();
    edit.DrawAt(edit.at, current.colour);
    edit.at = *moveTo;
  }
}

}  // namespace vox
