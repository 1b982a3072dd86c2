/*
 * Builds the help and version texts as strings and prints nothing, so the caller chooses where
 * they go. Both pass the same program name to shared helpers, and the help puts a fixed body in
 * front of what its helper returns.
 */
#include "shell/usage_text.h"

#include "core/program_texts.h"

namespace vox {

// Nothing in the body is taken from the constants or tables the program runs on. A key, option,
// file name, variable or exit status that changes elsewhere has to be changed here by hand as
// well.
std::string HelpText() {
  // A raw literal, so line breaks, leading blanks and quotes come out just as they stand:
  // indenting these lines to suit the code would shift the output, and a backslash sequence would
  // print as typed. A closing parenthesis directly followed by a double quote would end the text
  // early. The blank line at the end sets the trailer apart.
  return std::string(R"(Usage: voxtrel [LISTNAME] [/H] [/P]
       voxtrel --menu [LISTNAME] [/H] [/P]
       voxtrel --help | --version

A telephone dialer for a Hayes modem on a serial port. Works in the current
directory, or in the folder VOXTREL_DIR names. LISTNAME (at most 8
characters, default vxtr) names the list LISTNAME.lst; /H leaves out the
modem's hang-up command; /P dials through a mobile phone (its AT command port,
e.g. /dev/ttyACM0 or /dev/rfcomm0): voice calls, the answer and the hang-up of
the other side seen, tones with AT+VTS, AT+CHUP instead of the hang-up command,
calls coming in offered while the list waits. --menu (the desktop entry's)
works in $XDG_DATA_HOME/voxtrel (~/.local/share/voxtrel) unless VOXTREL_DIR
is set, asks a small window to grow to 80 x 25, and keeps a last message
until a key is pressed.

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

Files (in the folder it works in):
  vxtr.cnf    settings (owner-only: it holds the credit-card number)
  NAME.lst    the telephone list          NAME.old  the list before a sort
  NAME.log    the list's call log
  /var/lock/LCK..DEVICE   lock file while the serial port is open

Environment:
  VOXTREL_DIR   the folder to work in (default: the current directory)
  XDG_DATA_HOME with --menu: works in its folder voxtrel
  VOXTREL_COMn  the device of port n (e.g. VOXTREL_COM1=/dev/ttyACM0), or
                sip / sip:HOST:PORT for a SIP phone (baresip's ctrl_tcp), or a
                phone's service: ofono, ofono:/PATH, pipewire, modemmanager,
                modemmanager:N
  VOXTREL_PHONE 1: phone mode, as /P
  NO_COLOR      set and not empty: no colours, reverse video and underline
  TERM, LANG, LC_ALL, LC_CTYPE   the terminal and the locale, as usual
  PATH          where a log viewer program is looked up

Exit status: 0 ended with Esc, 1 a problem (its words on standard error),
128+N stopped by signal N.

)") + HelpTrailerOf("voxtrel");
}

std::string VersionReport() { return VersionReportOf("voxtrel"); }

}  // namespace vox
