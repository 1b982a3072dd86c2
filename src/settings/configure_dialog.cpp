/*
 * Runs the full-screen form for the text settings that have a dialog row. The rows come from
 * DialogSettings in field order, and the form, its values and the storing all walk that same list,
 * so position i means the same setting in each of them. On F1 the typed values go into the
 * settings first and are judged there; a failing check sends the user back to the form, and Esc
 * restores a copy taken at the start.
 */
#include "settings/configure_dialog.h"

#include <cstdint>

#include "core/text.h"
#include "screen/layout.h"
#include "settings/default_settings.h"
#include "settings/setting_table.h"

namespace vox {

namespace {

constexpr uint8_t kFieldColour = attr::kBlackOnGrey;
// No colour is laid down for a field picked with the mouse here; the macro
// editor's white on red is used so both forms look alike.
constexpr uint8_t kClickColour = attr::kWhiteOnRed;

void DrawDialog(ScreenKit& kit) {
  kit.HideMouse();
  kit.screen().Clear(attr::kWhiteOnBlack);
  kit.DropWindow(WindowSlot::Dialog);
  kit.OpenWindow(WindowSlot::Dialog, {CentredTitle(" Configure Voxtrel "), layout::kConfigureDialog,
                                      attr::kWhiteOnBlue, WindowStyle{.border = Border::Double}});
  // Printing goes to the current window, so the questions and dividers must follow OpenWindow.
  for (const TextSetting* setting : DialogSettings())
    kit.PrintInWindow(setting->dialog->question, setting->dialog->questionRow, 2);
  kit.DrawDivider(8, Border::Single);
  kit.DrawDivider(15, Border::Single);
  kit.PrintInWindow(" F1=Save      ESC=Abort ", 23, Centred{});
  kit.PlaceMouse(layout::kConfigureMouse);
  kit.ShowMouse();
}

Form ConfigureForm() {
  Form form{.exitKeys = {Key::Esc, Key::F1}};
  for (const TextSetting* setting : DialogSettings()) {
    const DialogRow& f = *setting->dialog;
    form.fields.push_back({.row = f.row,
                           .col = f.col,
                           .width = f.width,
                           .colour = kFieldColour,
                           .editColour = kFieldColour,
                           .clickColour = kClickColour,
                           .caseRule = f.typedInCapitals ? CaseRule::Capitals : CaseRule::AsTyped,
                           .allowed = f.allowed});
  }
  return form;
}

}  // namespace

std::vector<std::string> ConfigureValues(const Settings& settings) {
  std::vector<std::string> values;
  for (const TextSetting* setting : DialogSettings())
    values.push_back(setting->text.read(settings));
  return values;
}

// The values must be in the order ConfigureValues gives. If there are fewer values than rows, the
// remaining settings keep their texts. The derived values are reread at the end, so they never lag
// behind the texts.
void StoreConfigureValues(const std::vector<std::string>& values, Settings& settings) {
  const std::vector<const TextSetting*> rows = DialogSettings();
  for (size_t i = 0; i < rows.size() && i < values.size(); ++i)
    rows[i]->text.edit(settings) =
        rows[i]->dialog->storedInCapitals ? AsciiUpper(values[i]) : values[i];
  ReadSettingValues(settings);
}

int CheckConfigureValues(Settings& settings) {
  ReadSettingValues(settings);  // the values used are those of the texts judged
  for (const TextSetting* setting : DialogSettings()) {
    const DialogRow& row = *setting->dialog;
    // A row without a check accepts whatever was typed, even an empty text.
    if (row.accepts && !row.accepts(setting->text.read(settings))) return row.field;
  }
  return 0;
}

DialogOutcome ConfigureDialog(ScreenKit& kit, Settings& settings) {
  // Copied before the defaults are filled in, which is why the Esc path has to fill them in again.
  const Settings before = settings;
  DrawDialog(kit);
  FillEmptyWithDefaults(settings);

  std::vector<std::string> values = ConfigureValues(settings);
  kit.SetInputStyle({.cursorAtStart = true, .replaceOnType = true});
  int field = 1;
  for (;;) {
    if (kit.RunForm(ConfigureForm(), field, values) == Key::Esc) {
      // Only what was typed is abandoned: the defaults of empty settings
      // stay, so that a first run left with Esc never saves empty ones.
      settings = before;
      FillEmptyWithDefaults(settings);
      return DialogOutcome::Abandoned;
    }
    StoreConfigureValues(values, settings);
    // The number of the failing field is also where the form starts next: a speed of "1234" gives
    // 2, and the form is run again with field 2 and the values as typed.
    field = CheckConfigureValues(settings);
    if (field == 0) break;
    kit.Beep();
  }
  // Tidied only after acceptance. The check on this row already judged the tidied text, so the
  // result cannot be empty here.
  settings.initString = TidyInitString(settings.initString);
  return DialogOutcome::Accepted;
}

}  // namespace vox
