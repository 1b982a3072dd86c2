#include "shell/settings_commands.h"

#include "settings/configure_dialog.h"
#include "settings/macro_editor.h"

namespace vox {
namespace {

void Save(Program& program) {
  program.traps.Set(Trap::MissingFilesScreen);
  SaveSettings(program.settings, program.dir, *program.files);
}

int& OptionValue(DialOptions& options, DialOption option) {
  switch (option) {
    case DialOption::KeypadTones: return options.keypadTones;
    case DialOption::CreditCard: return options.cardCall;
    case DialOption::DialPrefix: return options.prefixCall;
  }
  return options.keypadTones;
}

}  // namespace

Route RunConfigureDialog(Program& program) {
  program.traps.Set(Trap::ConfigureDialog);
  if (ConfigureDialog(program.kit, program.settings) == DialogOutcome::Abandoned)
    return Route::ListReload;
  Save(program);
  return Route::RestartPath;
}

Route RunMacroEditor(Program& program) {
  if (MacroEditor(program.kit, program.settings) == DialogOutcome::Accepted) Save(program);
  return Route::RestartPath;
}

void ToggleDialOption(Program& program, DialOption option) {
  int& value = OptionValue(program.settings.options, option);
  // A hand-edited value other than 0 or 1 shows as "No", so the key turns it
  // on, as it would a 0 (1 minus such a value would be neither on nor off).
  value = value == 1 ? 0 : 1;
  Save(program);
  // The main screen's loop carries on under the main screen's trap.
  program.traps.Set(Trap::MainScreen);
}

}  // namespace vox
