#include "shell/dial_option_toggle.h"

namespace vox {
namespace {

int& OptionValue(DialOptions& options, DialOption option) {
  switch (option) {
    case DialOption::KeypadTones: return options.keypadTones;
    case DialOption::CreditCard: return options.cardCall;
    case DialOption::DialPrefix: return options.prefixCall;
  }
  return options.keypadTones;
}

}  // namespace

void ToggleDialOption(Program& program, DialOption option) {
  int& value = OptionValue(program.settings.options, option);
  // A hand-edited value other than 0 or 1 shows as "No", so the key turns it
  // on, as it would a 0 (1 minus such a value would be neither on nor off).
  value = value == 1 ? 0 : 1;
  SaveSettings(program.settings, program.dir, program.traps);
  // The save ran under its own trap; the main screen's loop carries on under
  // the main screen's.
  program.traps.Set(Trap::MainScreen);
}

}  // namespace vox
