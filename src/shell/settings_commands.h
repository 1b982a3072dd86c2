#pragma once
// The settings commands: the configure dialog, the macro editor and the dial
// option keys, each saving the settings under the missing-files trap.

#include "core/dial_options.h"
#include "shell/program.h"
#include "shell/route.h"

namespace vox {

// F1 saves and leads to the restart path; Esc reads the list again with the
// settings from before the dialog.
Route RunConfigureDialog(Program& program);
// F1 saves; either way the restart path follows.
Route RunMacroEditor(Program& program);

enum class DialOption { KeypadTones, CreditCard, DialPrefix };

// Flips the option and saves the whole settings file at once; the main
// screen's trap is set again afterwards.
void ToggleDialOption(Program& program, DialOption option);

}  // namespace vox
