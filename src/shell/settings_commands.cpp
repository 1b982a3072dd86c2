#include "shell/settings_commands.h"

#include <utility>

#include "settings/configure_dialog.h"
#include "settings/macro_editor.h"

namespace vox {
namespace {

// Under the missing-files trap; the command's own trap comes back after.
void Save(Program& program) {
  TrapScope saving(program.traps, Trap::MissingFilesScreen);
  SaveSettings(program.settings, program.dir, *program.files);
}

// Another Voxtrel on this folder may have saved its settings since this one
// read them: a command that saves them starts from what the file holds now,
// so that its save never puts older settings back. A file that cannot be
// read whole leaves the settings in memory as they are.
void TakeSavedSettings(Program& program) {
  Settings saved = program.settings;
  if (LoadSettings(saved, program.dir)) program.settings = std::move(saved);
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
  TakeSavedSettings(program);
  if (ConfigureDialog(program.kit, program.settings) == DialogOutcome::Abandoned)
    return Route::ListReload;
  Save(program);
  return Route::RestartPath;
}

Route RunMacroEditor(Program& program) {
  TakeSavedSettings(program);
  if (MacroEditor(program.kit, program.settings) == DialogOutcome::Accepted) Save(program);
  return Route::RestartPath;
}

void ToggleDialOption(Program& program, DialOption option) {
  // The option turns to the opposite of what the option box showed.
  const bool wanted = !OptionValue(program.settings.options, option);
  TakeSavedSettings(program);
  OptionValue(program.settings.options, option) = wanted;
  Save(program);  // the main screen's loop carries on under its own trap
}

}  // namespace vox
