#include "shell/usage_text.h"

#include "core/version.h"

namespace vox {

std::string HelpText() {
  return R"(Usage: voxtrel [LISTNAME] [/H]
       voxtrel --help | --version

A telephone dialer for a Hayes modem on a serial port. Works in the current
directory. LISTNAME (at most 8 characters, default vxtr) names the list
LISTNAME.lst; /H leaves out the modem's hang-up command.

Main screen keys:
  Enter       dial the highlighted entry, or the marked entries in turn
  + or Ins    mark an entry          - or Del   unmark it
  Space       mark all / unmark all  letter     jump to the next name
  F5          narrow search          Tab        note or number on row 25
  F8 F9 F10   keypad tones, credit card, dial prefix on or off
  F1          options menu (add, edit, log, sort, load, timer, configure...)
  Esc         end the program
While a call rings: Enter talks (starts the call timer), Esc gives up;
with keypad tones on, digits are sent as touch tones.
During the call timer: F5 notes, Esc or Q ends the call and logs it.

Files (current directory):
  vxtr.cnf    settings (owner-only: it holds the credit-card number)
  NAME.lst    the telephone list          NAME.old  the list before a sort
  NAME.log    the list's call log
  /var/lock/LCK..DEVICE   lock file while the serial port is open

Environment: VOXTREL_COMn names the device of port n (e.g.
VOXTREL_COM1=/dev/ttyACM0); TERM and the locale (LANG, LC_ALL) as usual.
See voxtrel(1).
)";
}

std::string VersionReport() {
  return std::string("voxtrel ") + kVersionText + "\n";
}

}  // namespace vox
