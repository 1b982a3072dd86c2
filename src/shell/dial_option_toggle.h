#pragma once
#include "shell/program.h"

namespace vox {

enum class DialOption { KeypadTones, CreditCard, DialPrefix };

// Flips the option and saves the whole settings file at once.
void ToggleDialOption(Program& program, DialOption option);

}  // namespace vox
