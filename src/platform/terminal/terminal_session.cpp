#include "platform/terminal/terminal_session.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/process/system_clock.h"
#include "platform/process/terminal_program_runner.h"
#include "platform/process/terminal_signals.h"
#include "platform/process/terminal_waiter.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/curses_api.h"
#include "platform/terminal/key_map.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_identity.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_pointer.h"
#include "platform/terminal/terminal_sequences.h"
#include "platform/terminal/terminal_speaker.h"
#include "platform/terminal/window_size.h"
#include "platform/text/charset_conversion.h"
#include "platform/text/cp437.h"

namespace vox {

namespace {

constexpr int kEscDelayMs = 25;  // a lone Esc counts as Esc after this long
constexpr const char* kMouseOff = "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l";

// The user's locale decides the character set the terminal is written in,
// whatever it is: a terminal started in the C locale (LC_ALL=C xterm) shows
// ASCII and line drawing only, one in ISO-8859-1 that set's own letters.
// Only the character set is taken from the locale: the program formats its
// numbers, dates and sorts itself, and loading the other categories costs
// start-up time.
void ChooseLocale() { std::setlocale(LC_CTYPE, ""); }

std::string Capability(const char* name) {
  char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return "";
  return text;
}

std::string TerminalType() {
  const char* term = std::getenv("TERM");
  return term ? term : "";
}

// What a crash writes to leave the terminal readable: attributes off, cursor
// on, keypad back to normal, out of the alternate screen (and mouse off).
std::string CrashResetText(bool mouseOn) {
  std::string text = mouseOn ? kMouseOff : "";
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) text += Capability(name);
  return text;
}

// Also run when the terminal comes back from another program, which may
// have left the keypad in its normal mode: keypad() sends the switch again.
void SetUpInputModes() {
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
}

void SetUpModes() {
  SetUpInputModes();
  // Keypad keys arrive as the characters on them (this replaces bindings such
  // as "upper left of keypad" that some descriptions give a few of them).
  for (const KeypadSequence& key : KeypadSequences()) define_key(key.sequence, key.character);
}

// A non-empty NO_COLOR asks programs to write no colours at all.
bool ColoursRefused() {
  const char* noColour = std::getenv("NO_COLOR");
  return noColour != nullptr && *noColour != '\0';
}

// The display sends colours itself, so curses is asked only how many there
// are; no pair needs defining. Without start_color curses sends none either.
ColourMap SetUpColours() {
  if (ColoursRefused() || !has_colors() || start_color() == ERR) return ColourMap(0, 0);
  return ColourMap(COLORS, COLOR_PAIRS);
}

bool EnvironmentHas(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The background's shade in the locale's character set, repeated once from
// the start of the probe's row, where it takes several bytes: the cursor's
// position after it shows whether the terminal repeats such a glyph. The
// screen is cleared before anything is drawn.
std::string RepeatProbe() {
  constexpr char kShade = static_cast<char>(0xB0);
  const std::optional<std::string> shade =
      EncodeExactly(Cp437ToUtf8(std::string(1, kShade)), LocaleCharset());
  if (!shade || shade->size() < 2) return "";
  const TerminalSequences sequences;
  const std::string repeat = sequences.Repeat(*shade, 2);
  if (repeat.empty()) return "";
  return sequences.MoveTo(kRepeatProbeRow, 0, -1, -1) + repeat + std::string(kPositionQuery);
}

// Asks the terminal what it is, where a repeat sequence could use the answer.
// Nothing waits for it: the keyboard takes it out of the input whenever it
// comes. True when the question went out.
bool AskTerminalIdentity() {
  if (Capability("rep").empty()) return false;
  if (!MayAskTerminal(TerminalType(), EnvironmentHas("TMUX"), EnvironmentHas("STY"))) return false;
  // The position first: the identity's primary answer ends the reply.
  const std::string question = RepeatProbe() + std::string(kIdentityQuery);
  return ::write(STDOUT_FILENO, question.data(), question.size()) ==
         static_cast<ssize_t>(question.size());
}

// xterm and tmux show the line-drawing set's single lines as the same
// glyphs as UTF-8's box lines (libvterm, for xterm's description, and a
// real tmux were seen to); the linux console in UTF-8 leaves the set's
// switch alone, and screen was not tried: they keep the locale's glyphs.
bool LineDrawingShowsUnicodeLines() {
  const std::string term = TerminalType();
  return EnvironmentHas("TMUX") || term.rfind("xterm", 0) == 0 || term.rfind("tmux", 0) == 0;
}

// The window-size request, "ESC [ 8 ; rows ; cols t", for at least the
// screen's size. Not inside tmux or screen, whose window is not the
// terminal's.
void AskToGrow() {
  const auto [rows, cols] = TerminalWindowSize();
  if (rows >= kScreenRows && cols >= kScreenCols) return;
  if (!MayAskTerminal(TerminalType(), EnvironmentHas("TMUX"), EnvironmentHas("STY"))) return;
  const std::string request = "\x1b[8;" + std::to_string(std::max(rows, kScreenRows)) + ";" +
                              std::to_string(std::max(cols, kScreenCols)) + "t";
  ssize_t ignored = ::write(STDOUT_FILENO, request.data(), request.size());
  (void)ignored;
}

SCREEN* StartCurses() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw std::runtime_error("Voxtrel needs a terminal: standard input or output is not one.");
  if (TerminalSignalsInstalled()) throw std::runtime_error("The terminal is already in use.");
  ChooseLocale();
  // curses is given the window's size, up to the screen's, through LINES and
  // COLUMNS (use_env(FALSE) would make it believe terminfo's fixed size);
  // the display reads the real size itself.
  PinCursesSize(TerminalWindowSize(), false);
  InstallTerminalSignals(STDIN_FILENO);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    RemoveTerminalSignals();
    throw std::runtime_error("Voxtrel cannot work with the terminal type \"" + TerminalType() +
                             "\".");
  }
  set_term(screen);
  // Without cursor addressing every cell would land where the last one ended.
  if (Capability("cup").empty()) {
    endwin();
    delscreen(screen);
    RemoveTerminalSignals();
    throw std::runtime_error("Voxtrel cannot work with the terminal type \"" + TerminalType() +
                             "\": it cannot place the cursor.");
  }
  SetUpModes();
  SetCrashResetText(CrashResetText(false));
  return screen;
}

}  // namespace

struct TerminalSession::Parts {
  Parts(SCREEN* curses, const ColourMap& colours, bool askedIdentity)
      : curses(curses),
        display(colours, false, EnvironmentHas("TMUX"), LineDrawingShowsUnicodeLines()),
        keyboard(
            [this] {
              PinCursesSize(TerminalWindowSize(), true);
              display.Invalidate();
            },
            &clock, askedIdentity ? std::optional<int64_t>(clock.NowMs()) : std::nullopt,
            [this] { display.RepeatAnyGlyph(); }),
        waiter(clock, keyboard,
               [this] {
                 if (!open) return;
                 // Back from a stop: what the terminal shows is not known
                 // (curses, on its way back, drew its own empty screen).
                 if (TakeContinued()) display.Invalidate();
                 display.Present(screen);
               }),
        pointer([this](bool on) {
          keyboard.EnableMouse(on);
          SetCrashResetText(CrashResetText(on));
        }),
        programs([this] { HandOver(); }, [this] { TakeBack(); }) {
    keyboard.RefuseKeysUnseenWith([this] { speaker.Beep(); });
  }

  // Another program gets the terminal as the user's shell left it: mouse
  // reports off, curses mode left (the terminal's own settings, the normal
  // screen, the cursor shown), nothing read from the keyboard meanwhile.
  void HandOver() {
    mouseWasOn = pointer.Started();
    pointer.Stop();
    keyboard.FlushKeys();
    keyboard.Detach();
    display.Release();  // the colours the screen left set are not the other's
    endwin();
    UnpinCursesSize();  // the other program sees the window as it is
  }
  // And back: the program's terminal modes and keypad mode, the mouse as it
  // was, and the whole screen drawn again over whatever the other left.
  void TakeBack() {
    PinCursesSize(TerminalWindowSize(), true);
    reset_prog_mode();
    SetUpInputModes();
    keyboard.Attach();
    if (mouseWasOn) pointer.Start();
    display.Invalidate();
    display.Present(screen);
  }

  SCREEN* curses;
  bool open = true;
  TextScreen screen;
  SystemClock clock;
  TerminalDisplay display;
  TerminalKeyboard keyboard;
  TerminalWaiter waiter;
  TerminalSpeaker speaker;
  TerminalPointer pointer;
  TerminalProgramRunner programs;
  bool mouseWasOn = false;
  Devices devices{screen, keyboard, clock, waiter, speaker, pointer, programs};
};

std::unique_ptr<TerminalSession> TerminalSession::Open(bool askToGrow) {
  SCREEN* curses = StartCurses();
  if (askToGrow) AskToGrow();
  std::unique_ptr<TerminalSession> session(new TerminalSession(nullptr));
  // Nothing is drawn yet: the first screen goes out whole when the program
  // has made it, without waiting for the terminal's answer.
  const bool askedIdentity = AskTerminalIdentity();
  session->parts_ = std::make_unique<Parts>(curses, SetUpColours(), askedIdentity);
  return session;
}

TerminalSession::TerminalSession(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

TerminalSession::~TerminalSession() { Close(); }

Devices& TerminalSession::devices() { return parts_->devices; }

void TerminalSession::Present() {
  if (parts_ && parts_->open) parts_->display.Present(parts_->screen);
}

void TerminalSession::Close() {
  if (!parts_ || !parts_->open) return;
  parts_->open = false;
  parts_->keyboard.Detach();
  parts_->pointer.Stop();
  parts_->display.Release();
  endwin();
  delscreen(parts_->curses);
  UnpinCursesSize();
  RemoveTerminalSignals();
}

}  // namespace vox
