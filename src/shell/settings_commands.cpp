#include "shell/settings_commands.h"

#include "settings/configure_dialog.h"
#include "settings/macro_editor.h"

namespace vox {
namespace {

// Under the missing-files trap; the command's own trap comes back after.
void Save(Program& program) {
  TrapScope saving(program.traps, Trap::MissingFilesScreen);
  SaveSettings(program.settings, program.dir, *program.files);
}

bool& OptionValue(DialOptions& options, DialOption option) {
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
  bool& value = OptionValue(program.settings.options, option);
  value = !value;
  Save(program);  // the main screen's loop carries on under its own trap
}

}  // namespace vox
